#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "text/big5_chars.h"  // the character boundaries, for every user of Big5 text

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

// Big5 form of one of the program's own UTF-8 texts, converted once and kept for the
// program's life (so meant for its fixed texts). Kept by content, so any text is safe.
const std::string& Big5(const char* utf8Text);
