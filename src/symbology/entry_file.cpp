#include "symbology/entry_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

#include "symbology/entry_lines.h"
#include "text/big5_chars.h"
#include "text/big5.h"
#include "text/file_error.h"

namespace {

const char* const kNotTextReason = "不是 Big5 或 UTF-8 的文字檔";

// "1 GiB", "64 MiB": how a message states a bound.
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMebibyte = std::size_t{1} << 20, kGibibyte = std::size_t{1} << 30;
    if (bytes % kGibibyte == 0) return std::to_string(bytes / kGibibyte) + " GiB";
    if (bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

void CutLongDescriptions(EntryList& list) {
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        std::string& entry = list.entries[i];
        const std::size_t semicolon = entry.find(';');
        if (semicolon == std::string::npos || entry.size() - semicolon - 1 <= kLongestDescription) continue;
        const std::string_view description = std::string_view(entry).substr(semicolon + 1);
        entry.resize(semicolon + 1 + CharacterPrefix(description, kLongestDescription).size());
        entry.shrink_to_fit();
        list.cutDescriptionLines.push_back(static_cast<int>(i + 1));
    }
}

}  // namespace

EntryList ReadEntryStream(std::istream& in, const std::string& name, ListEncoding encoding, std::size_t most) {
    // istream::read turns a failing read (EISDIR, EIO) into badbit instead of letting
    // the stream buffer's exception escape.
    std::string bytes;
    char buffer[64 * 1024];
    errno = 0;
    // Reading stops at the NUL that ends the list: an endless or sparse file ends there too.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::string_view chunk(buffer, static_cast<std::size_t>(in.gcount()));
        const std::size_t nul = chunk.find('\0');
        if (bytes.size() + std::min(chunk.size(), nul) > most)
            throw FileError("無法載入檔案 ", name, "大於 " + SizeText(most) + "，超過能讀取的上限");
        bytes.append(chunk.substr(0, nul == std::string_view::npos ? chunk.size() : nul + 1));
        if (nul != std::string_view::npos) break;
    }
    if (in.bad()) {
        const int err = errno;
        throw FileError("無法讀取檔案 ", name, err ? std::strerror(err) : "");
    }
    // Read on, a binary file would be one entry of junk, and the list it replaced lost.
    if (IsEvidentlyBinary(bytes)) throw FileError("無法載入檔案 ", name, kNotTextReason);
    EntryList list{DecodeEntryList(bytes, encoding), NulLine(bytes), {}};
    std::string().swap(bytes);
    CutLongDescriptions(list);
    return list;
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

std::string LongDescriptionWarning(const std::vector<int>& lines) {
    std::string text = Big5("第") + std::to_string(lines.front()) + Big5("行的說明長於 ") +
                       std::to_string(kLongestDescription) + Big5(" 位元組，只保留前 ") +
                       std::to_string(kLongestDescription) + Big5(" 位元組");
    if (lines.size() > 1) text += Big5("（共 ") + std::to_string(lines.size()) + Big5(" 行）");
    return text;
}
