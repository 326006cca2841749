#include "symbology/entries.h"

#include "symbology/byte_text.h"
#include "symbology/code39.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

std::string Numbered(std::string_view place, const char* utf8Suffix) { return std::string(place) + Big5(utf8Suffix); }

[[noreturn]] void ThrowInvalidCharacter(std::string_view position, std::string_view character) {
    throw AppError(Numbered(position, "資料含有無效字元[") + std::string(character) + "]\r" +
                   Big5("有效字元:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"));
}

// Quotes the whole character, both bytes of a double-byte one: a lead byte alone
// would pair with the closing bracket.
void RefuseNonSymbols(std::string_view position, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsSymbolCharacter(text[i])) continue;
        ThrowInvalidCharacter(position, text.substr(i, IsDoubleByteChar(text.substr(i)) ? 2 : 1));
    }
}

}  // namespace

SplitResult SplitEntry(std::string_view entry) {
    const std::size_t semicolon = entry.find(';');
    if (semicolon == std::string_view::npos)
        return {std::string(entry), {}};
    return {std::string(entry.substr(0, semicolon)), std::string(entry.substr(semicolon + 1))};
}

std::string ListPlace(int position) { return Big5("第") + std::to_string(position) + Big5("筆"); }

std::string PlaceOf(const EntryPlaces& places, std::size_t i) {
    return places ? places(i) : ListPlace(static_cast<int>(i) + 1);
}

std::string CheckEntry(std::string_view entry, std::string_view position, Edition edition, int maxChars) {
    std::string tested = Trim(entry);
    if (edition == Edition::Basic)
        tested = UpperCase(tested);
    if (const std::size_t semicolon = tested.find(';'); semicolon != std::string::npos)
        tested.erase(semicolon);

    if (static_cast<long long>(tested.size()) > maxChars)
        throw AppError(Numbered(position, "資料過長"));
    if (edition == Edition::Basic) {
        if (tested.find('*') != std::string::npos)
            throw AppError(Numbered(position, "資料含有控制字元[*]"));
        RefuseNonSymbols(position, tested);
        // The value is encoded untrimmed, so a control character the trim hid from the
        // checks above would reach the bars; refuse it rather than let it vanish.
        const std::string value = UpperCase(SplitEntry(entry).value);
        if (IsDrawableValue(value)) RefuseNonSymbols(position, value);
    }
    return tested;
}

bool IsDrawableValue(std::string_view value) { return !Trim(value).empty(); }

std::string MakeTitle(std::string_view titleBoxText) {
    return titleBoxText.empty() ? std::string() : std::string(titleBoxText) + " : ";
}

std::string CaptionText(std::string_view value, std::string_view description, CaptionTarget target,
                        const CaptionSettings& settings) {
    if (settings.includeValue) {
        const std::string shown = settings.edition == Edition::Basic ? UpperCase(value) : std::string(value);
        return settings.title + shown + " " + std::string(description);
    }
    const char* separator = target == ScreenTarget ? " " : "";
    return settings.title + separator + std::string(description);
}
