/*
 * Builds the symbol string for a value and supplies the bar pattern of each character in it.
 * EncodeValue prepares the data characters, by EnCode39 or UpperCase according to the edition,
 * adds Modulo43's result when asked, and puts the start and stop characters around them. DeCode39
 * reverses the expansion.
 */
#include "symbology/code39.h"

#include <algorithm>
#include <stdexcept>

#include "symbology/byte_text.h"
#include "symbology/code39_tables.h"

std::string EnCode39(std::string_view value) {
    std::string result;
    // No table entry is longer than two characters, so the result never has to grow.
    result.reserve(value.size() * 2);
    for (const char c : value) {
        const auto code = static_cast<unsigned char>(c);
        if (code < FullAsciiTable.size())
            result += FullAsciiTable[code];
    }
    return result;
}

// Pairs are taken greedily from the left, and a matched pair uses up both characters: "A+B" keeps
// A, then turns "+B" into b.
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

char Modulo43(std::string_view dataCharacters) {
    std::size_t sum = 0;
    // "CODE39" sums 12 + 24 + 13 + 14 + 3 + 9 = 75, and 75 modulo 43 is 32, which is W. The start
    // and stop character has no value here.
    for (const char c : dataCharacters)
        if (const std::size_t value = Code39CheckValues.find(c); c != '\0' && value != std::string_view::npos)
            sum += value;
    return Code39CheckValues[sum % Code39CheckValues.size()];
}

std::string EncodeValue(std::string_view value, Edition edition, CheckCharacter check) {
    std::string symbols = edition == Edition::FullAscii ? EnCode39(Trim(value)) : UpperCase(value);
    // Nothing to check in a symbol of start and stop alone: a lone check character would read as data.
    if (check == CheckCharacter::Modulo43 && !symbols.empty()) symbols += Modulo43(symbols);
    return kStartStop + symbols + kStartStop;
}

std::string ValueWithCheck(std::string_view value, std::string_view symbols) {
    std::string shown(value);
    // Start, one data character, check and stop make four, so anything shorter has no check
    // character. The symbols must have been made with one, or the last data character would be
    // repeated.
    if (symbols.size() > 3) shown += symbols[symbols.size() - 2];
    return shown;
}

bool IsSymbolCharacter(char c) {
    return c != '\0' && Code39Alphabet.find(c) != std::string_view::npos;
}

std::string_view ElementPattern(char symbolCharacter) {
    const std::size_t index = symbolCharacter == '\0' ? std::string_view::npos : Code39Alphabet.find(symbolCharacter);
    if (index == std::string_view::npos)
        throw std::logic_error("no Code 39 pattern for byte " + std::to_string(static_cast<unsigned char>(symbolCharacter)));
    // A has index 10, so its row begins at 90. The view points into the static table and needs no
    // copy.
    return Code39Patterns.substr(index * kElementsPerCharacter, kElementsPerCharacter);
}
