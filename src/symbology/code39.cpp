#include "symbology/code39.h"

#include <algorithm>
#include <stdexcept>

#include "symbology/byte_text.h"
#include "symbology/code39_tables.h"

std::string EnCode39(std::string_view value) {
    std::string result;
    result.reserve(value.size() * 2);
    for (const char c : value) {
        const auto code = static_cast<unsigned char>(c);
        if (code < FullAsciiTable.size())
            result += FullAsciiTable[code];
    }
    return result;
}

std::string DeCode39(std::string_view symbols) {
    std::string text;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (i + 1 < symbols.size()) {
            const std::string_view pair = symbols.substr(i, 2);
            const auto code = std::find(FullAsciiTable.begin(), FullAsciiTable.end(), pair);
            if (code != FullAsciiTable.end()) {
                text += static_cast<char>(code - FullAsciiTable.begin());
                ++i;
                continue;
            }
        }
        text += symbols[i];
    }
    return text;
}

std::string EncodeValue(std::string_view value, Edition edition) {
    const std::string symbols = edition == Edition::FullAscii ? EnCode39(Trim(value)) : UpperCase(value);
    return kStartStop + symbols + kStartStop;
}

bool IsSymbolCharacter(char c) {
    return c != '\0' && Code39Alphabet.find(c) != std::string_view::npos;
}

std::string_view ElementPattern(char symbolCharacter) {
    const std::size_t index = symbolCharacter == '\0' ? std::string_view::npos : Code39Alphabet.find(symbolCharacter);
    if (index == std::string_view::npos)
        throw std::logic_error("no Code 39 pattern for byte " + std::to_string(static_cast<unsigned char>(symbolCharacter)));
    return Code39Patterns.substr(index * kElementsPerCharacter, kElementsPerCharacter);
}
