#pragma once
#include <cstddef>
#include <string_view>

// Where Big5 characters begin and end in a byte string: no conversion, no errors.

// True when the two bytes starting at text[0] form one Big5 double-byte character.
bool IsDoubleByteChar(std::string_view text);

// Byte position where the last character of a non-empty Big5 text starts.
std::size_t LastCharacterStart(std::string_view text);

// The longest prefix of text of at most maxBytes bytes that ends on a character
// boundary, so a cut never leaves half a double-byte character.
std::string_view CharacterPrefix(std::string_view text, std::size_t maxBytes);
