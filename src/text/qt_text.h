#pragma once
#include <QString>
#include <string>
#include <string_view>

// The model's Big5 bytes at the Qt edge.
QString ToQString(std::string_view big5);

// The same characters into `out`, its storage reused, for text read a character at a time;
// false, `out` left unspecified, for a text only ToQString reads (a byte that starts no
// character).
bool ToUtf16(std::string_view big5, std::u16string& out);

// Typed text into Big5; a character Big5 cannot hold throws AppError naming it.
std::string ToBig5(const QString& text);
