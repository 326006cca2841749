#pragma once
#include <string>
#include <string_view>

#include "symbology/edition.h"

// Full-ASCII expansion of a value; bytes of 128 and above expand to nothing.
std::string EnCode39(std::string_view value);

// What a scanner set to full ASCII makes of symbol characters (start and stop left
// out): each pair of the expansion becomes its character again, anything else stays.
std::string DeCode39(std::string_view symbols);

// The symbol string: start character, the value's symbol characters, stop character.
// Full-ASCII: the trimmed value, expanded. Basic: the value upper-cased, untrimmed.
std::string EncodeValue(std::string_view value, Edition edition);

// The nine elements of one symbol character. Only the 44 alphabet characters have a
// pattern; any other character is a programming error (std::logic_error).
std::string_view ElementPattern(char symbolCharacter);

// Whether the character is one of the 44 symbol characters.
bool IsSymbolCharacter(char c);
