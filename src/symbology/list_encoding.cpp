#include "symbology/list_encoding.h"

#include <algorithm>

#include "symbology/entry_lines.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view UpToNul(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

std::string LineNumbered(std::size_t line, const char* utf8Text) {
    return Big5("第") + std::to_string(line) + Big5(utf8Text);
}

}  // namespace

ListEncoding GuessListEncoding(std::string_view bytes) {
    bytes = UpToNul(bytes);
    if (bytes.starts_with(kUtf8Bom))
        return ListEncoding::Utf8;
    const bool multiByte = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    return multiByte && IsValidUtf8(bytes) ? ListEncoding::Utf8 : ListEncoding::Big5;
}

std::vector<std::string> DecodeEntryList(std::string_view bytes, ListEncoding encoding) {
    if (encoding == ListEncoding::Auto)
        encoding = GuessListEncoding(bytes);
    if (encoding == ListEncoding::Big5)
        return SplitEntryLines(bytes);
    if (bytes.starts_with(kUtf8Bom))
        bytes.remove_prefix(kUtf8Bom.size());
    std::vector<std::string> lines = SplitEntryLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsValidUtf8(lines[i]))
            throw AppError(LineNumbered(i + 1, "行不是有效的 UTF-8 文字"));
        try {
            lines[i] = Utf8ToBig5(lines[i]);
        } catch (const AppError& e) {
            throw AppError(LineNumbered(i + 1, "行: ") + e.message());
        }
    }
    return lines;
}
