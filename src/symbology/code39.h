#pragma once
#include <string>
#include <string_view>

#include "symbology/edition.h"

// Full-ASCII expansion of a value; bytes of 128 and above expand to nothing.
std::string EnCode39(std::string_view value);

// What a scanner set to full ASCII makes of symbol characters (start and stop left
// out): each pair of the expansion becomes its character again, anything else stays.
std::string DeCode39(std::string_view symbols);

// Whether a symbol carries Code 39's optional check character.
enum class CheckCharacter { None, Modulo43 };

// The modulo-43 check character of data characters (start and stop left out): the sum of
// their values (0-9, A-Z, then - . space $ / + %) modulo 43. Bytes that are no data
// character count nothing; they cannot be drawn anyway.
char Modulo43(std::string_view dataCharacters);

// The symbol string: start character, the value's symbol characters, the check character
// when asked for (and there is data to check), stop character. Full-ASCII: the trimmed value, expanded, the check
// character over the expanded pairs. Basic: the value upper-cased, untrimmed.
std::string EncodeValue(std::string_view value, Edition edition, CheckCharacter check = CheckCharacter::None);

// The value followed by the check character its symbol string (made with one) ends in, as
// a caption shows it; the value alone when the symbol carries no data to check.
std::string ValueWithCheck(std::string_view value, std::string_view symbols);

// The nine elements of one symbol character. Only the 44 alphabet characters have a
// pattern; any other character is a programming error (std::logic_error).
std::string_view ElementPattern(char symbolCharacter);

// Whether the character is one of the 44 symbol characters.
bool IsSymbolCharacter(char c);
