#include "spreadsheet/zip_parts.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "text/app_error.h"
#include "text/big5.h"
#include "text/file_error.h"

namespace {

constexpr std::size_t kChunk = 64 * 1024;

std::string LibzipText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

struct CloseFile {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

std::string MebibyteText(std::uint64_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MiB"; }

ZipParts::ZipParts(const std::string& path, std::string name) : name_(std::move(name)) {
    int code = 0;
    errno = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive_) return;
    const int err = errno;
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_NOENT)
        throw FileError("無法開啟檔案 ", path, err ? std::strerror(err) : LibzipText(code));
    throw AppError(name_ + Big5(" 不是 .xlsx 活頁簿（無法當作 zip 檔讀取: ") + Utf8ToBig5Lossy(LibzipText(code)) +
                   Big5("）"));
}

ZipParts::~ZipParts() { zip_discard(archive_); }

bool ZipParts::Has(const std::string& part) const { return zip_name_locate(archive_, part.c_str(), ZIP_FL_NOCASE) >= 0; }

void ZipParts::Stream(const std::string& part, std::uint64_t most,
                      const std::function<void(std::string_view)>& take) const {
    const std::string where = name_ + Big5(" 的 ") + Utf8ToBig5Lossy(part);
    const zip_int64_t index = zip_name_locate(archive_, part.c_str(), ZIP_FL_NOCASE);
    if (index < 0) throw AppError(where + Big5(" 不存在，不是完整的 .xlsx 活頁簿"));
    const std::string tooLarge = where + Big5(" 解壓後大於 ") + MebibyteText(most) + Big5("，超過能讀取的上限");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size > most)
        throw AppError(tooLarge);
    const std::unique_ptr<zip_file_t, CloseFile> file(zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
    if (!file) throw AppError(where + Big5(" 無法讀取 (") + Utf8ToBig5Lossy(zip_strerror(archive_)) + ")");
    std::string buffer(kChunk, '\0');
    std::uint64_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
        if (got < 0)
            throw AppError(where + Big5(" 已損壞 (") + Utf8ToBig5Lossy(zip_file_strerror(file.get())) + ")");
        if (got == 0) return;
        total += static_cast<std::uint64_t>(got);
        if (total > most) throw AppError(tooLarge);
        take(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
}

std::string ZipParts::Read(const std::string& part, std::uint64_t most) const {
    std::string bytes;
    Stream(part, most, [&](std::string_view chunk) { bytes.append(chunk); });
    return bytes;
}
