#pragma once
#include <QIODevice>
#include <cerrno>
#include <cstring>
#include <ostream>

// A write-only device over a standard stream, so a PDF can go to standard output.
class StreamDevice : public QIODevice {
public:
    explicit StreamDevice(std::ostream& out) : out_(out) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A refused write keeps the system's reason (a full disk) for the error it makes.
    qint64 writeData(const char* data, qint64 size) override {
        errno = 0;
        out_.write(data, static_cast<std::streamsize>(size));
        if (out_) return size;
        if (errno != 0 || errorString().isEmpty() || errorString() == QLatin1String("Unknown error"))
            setErrorString(QString::fromLocal8Bit(std::strerror(errno != 0 ? errno : EIO)));
        return -1;
    }

private:
    std::ostream& out_;
};
