// Big5 <-> UTF-8 conversion and Big5 character boundaries on arbitrary bytes.
// The first byte chooses a prefix length; the rest is taken both as Big5 and as UTF-8.
#include <cstdlib>
#include <string>
#include <string_view>

#include "require.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Code page 950 gives ten characters two codes each; UTF-8 of the second comes back as
// the first, so only these may change in a round trip.
constexpr std::string_view kSecondCodes[][2] = {
    {"\xA2\xCC", "\xA4\x51"}, {"\xA2\xCE", "\xA4\xCA"}, {"\xF9\xE9", "\xA2\xA5"}, {"\xF9\xEA", "\xA2\xA6"},
    {"\xF9\xEB", "\xA2\xA7"}, {"\xF9\xF9", "\xA2\xA4"}, {"\xF9\xFA", "\xA2\x7E"}, {"\xF9\xFB", "\xA2\xA1"},
    {"\xF9\xFC", "\xA2\xA2"}, {"\xF9\xFD", "\xA2\xA3"},
};

std::string FirstCodes(std::string_view big5) {
    std::string out;
    for (std::size_t i = 0; i < big5.size();) {
        const std::size_t length = IsDoubleByteChar(big5.substr(i)) ? 2 : 1;
        std::string_view character = big5.substr(i, length);
        for (const auto& pair : kSecondCodes)
            if (character == pair[0])
                character = pair[1];
        out += character;
        i += length;
    }
    return out;
}

// Well-formed UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t cp = 0, min = 0;
        if (b < 0x80) { ++i; continue; }
        if (b >= 0xC2 && b <= 0xDF) { n = 1; cp = b & 0x1F; min = 0x80; }
        else if (b >= 0xE0 && b <= 0xEF) { n = 2; cp = b & 0x0F; min = 0x800; }
        else if (b >= 0xF0 && b <= 0xF4) { n = 3; cp = b & 0x07; min = 0x10000; }
        else return false;
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// Character starts of a Big5 text, walked from the front as the program walks them.
bool EndsOnCharacterBoundary(std::string_view text, std::size_t end) {
    std::size_t i = 0;
    while (i < end)
        i += IsDoubleByteChar(text.substr(i)) ? 2 : 1;
    return i == end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // Any bytes decode to well-formed UTF-8; whole Big5 text comes back byte for byte.
    const std::string utf8 = Big5ToUtf8(bytes);
    REQUIRE(IsUtf8(utf8));
    if (utf8.find(kReplacement) == std::string::npos)
        REQUIRE(Utf8ToBig5(utf8) == FirstCodes(bytes));

    // Encoding either refuses with the program's error or decodes back to what it was given.
    if (IsUtf8(bytes)) {
        try {
            const std::string big5 = Utf8ToBig5(bytes);
            REQUIRE(Big5ToUtf8(big5) == bytes);
        } catch (const AppError&) {
        }
    } else {
        try {
            Utf8ToBig5(bytes);
            REQUIRE(false);  // malformed UTF-8 is never taken
        } catch (const AppError&) {
        }
    }

    if (!bytes.empty()) {
        const std::size_t last = LastCharacterStart(bytes);
        REQUIRE(last < bytes.size() && EndsOnCharacterBoundary(bytes, last));
        REQUIRE(bytes.size() - last == (IsDoubleByteChar(bytes.substr(last)) ? 2u : 1u));
    }
    const std::string_view prefix = CharacterPrefix(bytes, data[0]);
    REQUIRE(bytes.substr(0, prefix.size()) == prefix);
    REQUIRE(prefix.size() == bytes.size() || (prefix.size() <= data[0] && prefix.size() + 1 >= data[0]));
    REQUIRE(prefix.size() == bytes.size() || EndsOnCharacterBoundary(bytes, prefix.size()));
    return 0;
}
