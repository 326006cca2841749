#include "page/job_room.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "text/app_error.h"
#include "text/big5.h"
#include "text/file_error.h"

namespace {

// Each part keeps its PDFs in one file and its layers in another; the join adds the
// table of its objects' places; the rest is for what the libraries open meanwhile
// (fonts, the output when it is saved, Qt's own).
constexpr long long kDescriptorsAPart = 2;
constexpr long long kDescriptorsOfTheJoin = 1;
constexpr long long kSpareDescriptors = 8;
// A sheet of 21 labels with short captions takes about 1.9 KB in the parts; this is about
// half of that, so that only a job that surely cannot fit is refused. The joined PDF
// takes about half what its parts do.
constexpr long long kPartBytesAPage = 1024;
constexpr long long kOutputBytesAPage = 512;

std::atomic<long long> assumedFree{-1};

long long OpenDescriptors() {
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) return 0;  // without /proc, nothing to count: the limit alone is checked
    long long open = 0;
    while (const dirent* entry = ::readdir(folder))
        if (entry->d_name[0] != '.') ++open;
    ::closedir(folder);
    return open - 1;  // the folder's own
}

std::string Megabytes(long long bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

void CheckDescriptors(int parts) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    const long long most = static_cast<long long>(limit.rlim_cur);
    const long long open = OpenDescriptors();
    const long long needed = kDescriptorsAPart * parts + kDescriptorsOfTheJoin + kSpareDescriptors;
    if (open + needed <= most) return;
    throw AppError(Big5("可同時開啟的檔案最多 ") + std::to_string(most) + Big5(" 個，已開啟 ") +
                   std::to_string(open) + Big5(" 個，製作 PDF 還需要 ") + std::to_string(needed) +
                   Big5(" 個：請提高上限（ulimit -n）"));
}

void CheckSpace(long long pages, bool outputInTemporaryFolder) {
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    long long free = assumedFree;
    if (free < 0) {
        struct statvfs space {};
        if (::statvfs(folder.constData(), &space) != 0)
            throw FileError("無法寫入檔案 ", folder.toStdString(), std::strerror(errno));
        free = static_cast<long long>(space.f_bavail) * static_cast<long long>(space.f_frsize);
    }
    const long long needed = pages * (kPartBytesAPage + (outputInTemporaryFolder ? kOutputBytesAPage : 0));
    if (needed <= free) return;
    throw FileError("暫存資料夾 ", folder.toStdString(),
                    "空間不足：剩 " + Megabytes(free) + "，這 " + std::to_string(pages) + " 頁約需 " +
                        Megabytes(needed));
}

}  // namespace

void CheckRoomForPdf(long long pages, int parts, bool outputInTemporaryFolder) {
    CheckDescriptors(parts);
    CheckSpace(pages, outputInTemporaryFolder);
}

AssumedTemporarySpace::AssumedTemporarySpace(std::uint64_t freeBytes) {
    const long long earlier = assumedFree.exchange(static_cast<long long>(freeBytes));
    if (earlier >= 0) earlier_ = static_cast<std::uint64_t>(earlier);
}

AssumedTemporarySpace::~AssumedTemporarySpace() {
    assumedFree = earlier_ ? static_cast<long long>(*earlier_) : -1;
}
