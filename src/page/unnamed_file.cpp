#include "page/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>

FileError TemporaryFolderError(const std::string& reason) {
    return FileError("無法寫入檔案 ", QFile::encodeName(QDir::tempPath()).toStdString(), reason);
}

std::unique_ptr<QFile> UnnamedTemporaryFile() {
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: the name goes at once.
        QByteArray name = folder + "/varrick-labels.XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.constData());
    }
    if (fd < 0) throw TemporaryFolderError(std::strerror(errno));
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw TemporaryFolderError(file->errorString().toStdString());
    }
    return file;
}

std::string ReopenPath(const QFile& file) { return "/proc/self/fd/" + std::to_string(file.handle()); }
