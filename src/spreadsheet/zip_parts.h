#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct zip;

// A workbook's zip archive, read one part at a time, each part's uncompressed size bounded
// so that a small file that unpacks to gigabytes (a zip bomb) is refused, not unpacked.
class ZipParts {
public:
    // name stands for the file in messages (Big5). Throws FileError for a file that cannot
    // be opened, AppError for one that is no zip archive.
    ZipParts(const std::string& path, std::string name);
    ~ZipParts();
    ZipParts(const ZipParts&) = delete;
    ZipParts& operator=(const ZipParts&) = delete;

    // Part names are matched in any letter case, as the package format has it.
    bool Has(const std::string& part) const;
    // Hands the part's bytes to take in order. Throws AppError for a missing or damaged part
    // and for one that unpacks to more than most bytes, whatever its header claims.
    void Stream(const std::string& part, std::uint64_t most, const std::function<void(std::string_view)>& take) const;
    std::string Read(const std::string& part, std::uint64_t most) const;

private:
    zip* archive_;
    std::string name_;
};

// "64 MiB": how a message states a bound.
std::string MebibyteText(std::uint64_t bytes);
