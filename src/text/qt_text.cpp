#include "text/qt_text.h"

#include <cstdint>
#include <unordered_map>

#include "text/big5.h"
#include "text/big5_chars.h"

namespace {

QString Converted(std::string_view big5) {
    const std::string utf8 = Big5ToUtf8(big5);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

bool ToUtf16(std::string_view big5, std::u16string& out) {
    // Converting a caption cost more than drawing it. Big5 keeps no state: a double-byte
    // character is the same character wherever it stands, so each is converted once a
    // thread; anything else (a byte that starts no character, one that converts to
    // other than one character) is left to the whole text's conversion.
    thread_local std::unordered_map<std::uint16_t, char16_t> characters;
    out.resize(big5.size());
    char16_t* next = out.data();
    for (std::size_t i = 0; i < big5.size();) {
        const auto lead = static_cast<unsigned char>(big5[i]);
        if (lead < 0x80) {
            *next++ = lead;
            ++i;
            continue;
        }
        if (!IsDoubleByteChar(big5.substr(i))) return false;
        const auto code = static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(big5[i + 1]));
        auto [it, fresh] = characters.try_emplace(code, 0);
        if (fresh) {
            const QString one = Converted(big5.substr(i, 2));
            if (one.size() == 1 && one[0] != QChar::ReplacementCharacter && !one[0].isSurrogate()) it->second = one[0].unicode();
        }
        if (it->second == 0) return false;
        *next++ = it->second;
        i += 2;
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
    return true;
}

QString ToQString(std::string_view big5) {
    thread_local std::u16string characters;
    if (!ToUtf16(big5, characters)) return Converted(big5);
    return QString::fromUtf16(characters.data(), static_cast<qsizetype>(characters.size()));
}

std::string ToBig5(const QString& text) { return Utf8ToBig5(text.toStdString()); }
