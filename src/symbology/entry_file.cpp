#include "symbology/entry_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

#include "symbology/entry_lines.h"
#include "text/big5.h"
#include "text/file_error.h"

EntryList ReadEntryStream(std::istream& in, const std::string& name, ListEncoding encoding) {
    // istream::read turns a failing read (EISDIR, EIO) into badbit instead of letting
    // the stream buffer's exception escape.
    std::string bytes;
    char buffer[64 * 1024];
    errno = 0;
    // Reading stops at the NUL that ends the list: an endless or sparse file ends there too.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::string_view chunk(buffer, static_cast<std::size_t>(in.gcount()));
        const std::size_t nul = chunk.find('\0');
        bytes.append(chunk.substr(0, nul == std::string_view::npos ? chunk.size() : nul + 1));
        if (nul != std::string_view::npos) break;
    }
    if (in.bad()) {
        const int err = errno;
        throw FileError("無法讀取檔案 ", name, err ? std::strerror(err) : "");
    }
    return {DecodeEntryList(bytes, encoding), NulLine(bytes)};
}

EntryList ReadEntryFile(const std::string& path, ListEncoding encoding) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int err = errno;
        throw FileError("無法開啟檔案 ", path, std::strerror(err));
    }
    return ReadEntryStream(in, path, encoding);
}

std::string NulEndWarning(int line) {
    return std::string(Big5("第")).append(std::to_string(line)).append(Big5("行有 NUL 字元，清單到此為止，其後的內容未載入"));
}
