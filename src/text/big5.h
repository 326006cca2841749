#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text crosses between the model's Big5 (code page 950) bytes and UTF-8 only here.

// Bytes that do not decode come out as U+FFFD; the Big5 original is never changed.
std::string Big5ToUtf8(std::string_view big5);

// Refuses, with an AppError naming it, any character Big5 cannot hold.
std::string Utf8ToBig5(std::string_view utf8);

// For texts that must be shown whatever they hold, such as paths inside a message:
// every character Big5 cannot hold, and every byte that is not UTF-8, becomes '?'.
std::string Utf8ToBig5Lossy(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Big5 form of a UTF-8 literal of the program's own texts.
const std::string& Big5(const char* utf8Literal);

// True when the two bytes starting at text[0] form one Big5 double-byte character.
bool IsDoubleByteChar(std::string_view text);

// Byte position where the last character of a non-empty Big5 text starts.
std::size_t LastCharacterStart(std::string_view text);

// The longest prefix of text of at most maxBytes bytes that ends on a character
// boundary, so a cut never leaves half a double-byte character.
std::string_view CharacterPrefix(std::string_view text, std::size_t maxBytes);
