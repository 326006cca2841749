/*
 * Trims, upper-cases and compares byte strings without consulting a locale. UpperCase and
 * CompareIgnoringCase share Fold, but only the comparison looks for double-byte characters before
 * folding.
 */
#include "symbology/byte_text.h"

#include "text/big5.h"

namespace {
// Where char is signed, bytes of 128 and above are negative; without the cast they would count as
// blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

unsigned char Fold(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}
}  // namespace

std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlankOrControl(text[begin])) ++begin;
    while (end > begin && IsBlankOrControl(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string UpperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(Fold(c));
    return result;
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size()) {
        // Both texts are at a character boundary here on every round. The reads of i + 1 below
        // rely on a double-byte character having its trail byte present.
        const bool doubleA = IsDoubleByteChar(a.substr(i));
        const bool doubleB = IsDoubleByteChar(b.substr(i));
        const unsigned char ca = doubleA ? static_cast<unsigned char>(a[i]) : Fold(a[i]);
        const unsigned char cb = doubleB ? static_cast<unsigned char>(b[i]) : Fold(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (doubleA != doubleB) return doubleA ? 1 : -1;  // same lead byte, only one a pair
        if (doubleA) {
            const auto ta = static_cast<unsigned char>(a[i + 1]);
            const auto tb = static_cast<unsigned char>(b[i + 1]);
            if (ta != tb) return ta < tb ? -1 : 1;
            i += 2;
        } else {
            ++i;
        }
    }
    // One text has run out with no difference found, so the shorter sorts first: "AB" comes before
    // "abc".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}
