#include "page/output_file.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "text/file_error.h"

namespace {

constexpr const char* kCannotWrite = "無法寫入檔案 ";

// A named socket takes a connection rather than open(); -1 with errno when it refuses one.
int ConnectedSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Qt keeps no reason for a write cut short (a file size limit, a disk filling part way
// through a block): the system's is kept, when Qt has none, before errno can change.
template <class File>
class ReasonedFile : public File {
public:
    using File::File;

protected:
    qint64 writeData(const char* data, qint64 size) override {
        errno = 0;
        const qint64 written = File::writeData(data, size);
        if (written != size) {
            const int error = errno;
            const QString said = this->errorString();
            if (said.isEmpty() || said == QLatin1String("Unknown error"))
                this->setErrorString(QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO)));
        }
        return written;
    }
};

// Qt's reason for a failed write, else the system's.
std::string ReasonOf(const QFileDevice& file, int error) {
    const QString said = file.errorString();
    if (said.isEmpty() || said == QLatin1String("Unknown error")) return std::strerror(error != 0 ? error : EIO);
    return said.toStdString();
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The descriptor to write through, or -1 for a path the safe save takes: a regular file, a
// directory (which the save names) or a name not there yet. Standard output by another
// name (/dev/stdout onto a file) is written where the descriptor stands, as "-" would be,
// never replaced under the caller's redirection.
int ThroughDescriptor(const std::string& path) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || S_ISDIR(named.st_mode)) return -1;
    struct stat standard {};
    if (::fstat(STDOUT_FILENO, &standard) == 0 && SameFile(named, standard))
        return ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (S_ISREG(named.st_mode)) return -1;
    if (S_ISSOCK(named.st_mode)) {
        const int fd = ConnectedSocket(path);
        if (fd < 0) throw FileError(kCannotWrite, path, std::strerror(errno));
        return fd;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw FileError(kCannotWrite, path, std::strerror(errno));
    return fd;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (const int fd = ThroughDescriptor(path); fd >= 0) {
        auto file = std::make_unique<ReasonedFile<QFile>>();
        if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            throw FileError(kCannotWrite, path, file->errorString().toStdString());
        }
        file_ = std::move(file);
    } else {
        auto file = std::make_unique<ReasonedFile<QSaveFile>>(QFile::decodeName(path.c_str()));
        if (!file->open(QIODevice::WriteOnly)) throw FileError(kCannotWrite, path, file->errorString().toStdString());
        file_ = std::move(file);
    }
    file_->setObjectName(QFile::decodeName(path.c_str()));
}

OutputFile::~OutputFile() {
    if (!finished_) Cancel();
}

QIODevice& OutputFile::Device() { return *file_; }

void OutputFile::FailWriting() const { throw FileError(kCannotWrite, path_, ReasonOf(*file_, EIO)); }

void OutputFile::Commit() {
    finished_ = true;
    // A failed write's reason is read before commit(), whose close() would reset it to
    // "Unknown error"; and commit() alone would publish a file whose last bytes were lost.
    errno = 0;
    if (!file_->flush() || file_->error() != QFileDevice::NoError) {
        const FileError failed(kCannotWrite, path_, ReasonOf(*file_, errno));
        if (auto* saved = qobject_cast<QSaveFile*>(file_.get())) saved->cancelWriting();
        throw failed;
    }
    if (auto* saved = qobject_cast<QSaveFile*>(file_.get())) {
        if (!saved->commit()) FailWriting();
    } else {
        file_->close();
    }
}

void OutputFile::Cancel() {
    finished_ = true;
    // A save file is never closed: its destructor drops what it holds.
    if (auto* saved = qobject_cast<QSaveFile*>(file_.get())) saved->cancelWriting();
    else file_->close();
}
