#pragma once
#include <QIODevice>
#include <QString>

// A device with room for so many bytes that then refuses writes, as a full disk does.
class FillingDevice : public QIODevice {
public:
    explicit FillingDevice(qint64 room, const QString& name = {}) : room_(room) {
        setObjectName(name);
        open(QIODevice::WriteOnly);
    }
    qint64 Written() const { return written_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 bytes) override {
        if (written_ + bytes > room_) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        written_ += bytes;
        return bytes;
    }

private:
    const qint64 room_;
    qint64 written_ = 0;
};
