#include "symbology/entry_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "text/file_error.h"

std::vector<std::string> SplitEntryLines(std::string_view bytes) {
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(bytes.substr(start, i - start));
        i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    return lines;
}

std::vector<std::string> ReadEntryStream(std::istream& in, const std::string& name, ListEncoding encoding) {
    // istream::read turns a failing read (EISDIR, EIO) into badbit instead of letting
    // the stream buffer's exception escape.
    std::string bytes;
    char buffer[64 * 1024];
    errno = 0;
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        const int err = errno;
        throw FileError("無法讀取檔案 ", name, err ? std::strerror(err) : "");
    }
    return DecodeEntryList(bytes, encoding);
}

std::vector<std::string> ReadEntryFile(const std::string& path, ListEncoding encoding) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int err = errno;
        throw FileError("無法開啟檔案 ", path, std::strerror(err));
    }
    return ReadEntryStream(in, path, encoding);
}
