/*
 * Finds character boundaries by walking from the front, since a trail byte can look like an ASCII
 * letter or a lead byte when seen alone.
 */
#include "text/big5_chars.h"

bool IsDoubleByteChar(std::string_view text) {
    if (text.size() < 2)
        return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto trail = static_cast<unsigned char>(text[1]);
    return lead >= 0x81 && lead <= 0xFE &&
           ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE));
}

// A lead byte without a valid trail counts as one character; empty text gives 0.
std::size_t LastCharacterStart(std::string_view text) {
    std::size_t i = 0;
    std::size_t start = 0;
    while (i < text.size()) {
        start = i;
        i += IsDoubleByteChar(text.substr(i)) ? 2 : 1;
    }
    return start;
}

std::string_view CharacterPrefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = 0;
    while (end < maxBytes) {
        const std::size_t next = end + (IsDoubleByteChar(text.substr(end)) ? 2 : 1);
        // The next character would straddle the limit, so it is left out whole.
        if (next > maxBytes)
            break;
        end = next;
    }
    return text.substr(0, end);
}
