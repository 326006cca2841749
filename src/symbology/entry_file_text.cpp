#include "symbology/entry_file_text.h"

#include <string_view>

#include "symbology/entries.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

[[noreturn]] void Refuse(std::size_t i, const char* utf8Reason) { throw AppError(ListPlace(static_cast<int>(i) + 1) + Big5(utf8Reason)); }

}  // namespace

std::string EntryFileText(const std::vector<std::string>& entries, ListEncoding encoding) {
    std::size_t size = 0;
    for (const std::string& entry : entries) size += entry.size() + kLineEnd.size();
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        if (entry.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            Refuse(i, "含有換行或 NUL 字元，存成一行就會變成別的項目");
        if (encoding == ListEncoding::Utf8) {
            std::string utf8 = Big5ToUtf8(entry);
            // Bytes that are no Big5 character come out as U+FFFD, which would not read back.
            bool same = false;
            try {
                same = Utf8ToBig5(utf8) == entry;
            } catch (const AppError&) {
            }
            if (!same) Refuse(i, "含有不是 Big5 文字的位元組，無法存成 UTF-8");
            text += utf8;
        } else {
            text += entry;
        }
        text += kLineEnd;
    }
    return text;
}
