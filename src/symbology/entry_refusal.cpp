#include "symbology/entry_refusal.h"

#include "symbology/entries.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

// Places the status line names before it ends in "…": it is one line.
constexpr std::size_t kNamedPlaces = 8;

// Each character of value that full ASCII cannot encode (a byte of 128 or above, with its
// trail byte when it leads a double-byte character), once, in order of appearance.
std::string UncarriedCharacters(std::string_view value) {
    std::string found;
    for (std::size_t i = 0; i < value.size();) {
        if (static_cast<unsigned char>(value[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = IsDoubleByteChar(value.substr(i)) ? 2 : 1;
        const std::string_view character = value.substr(i, length);
        if (found.find(character) == std::string::npos) found += character;
        i += length;
    }
    return found;
}

}  // namespace

std::string EntryRefusal(std::string_view entry, int position, Edition edition, int maxChars) {
    std::string tested;
    try {
        // The place is spelt only for an entry that fails: a long list is checked whole.
        tested = CheckEntry(entry, std::string_view(), edition, maxChars);
    } catch (const AppError&) {
        try {
            CheckEntry(entry, position, edition, maxChars);
        } catch (const AppError& error) {
            return error.message();
        }
    }
    if (edition == Edition::FullAscii) {
        if (const std::string uncarried = UncarriedCharacters(tested); !uncarried.empty())
            return ListPlace(position) + Big5("資料含有條碼無法表示的字元「") + uncarried + Big5("」");
    }
    return {};
}

std::string UnprintableSummary(const std::vector<std::size_t>& positions) {
    if (positions.empty()) return {};
    std::string text = std::to_string(positions.size()) + Big5(" 筆無法印製（第 ");
    for (std::size_t i = 0; i < positions.size() && i < kNamedPlaces; ++i) {
        if (i > 0) text += Big5("、");
        text += std::to_string(positions[i]);
    }
    if (positions.size() > kNamedPlaces) text += Big5("、…");
    return text + Big5(" 筆）");
}
