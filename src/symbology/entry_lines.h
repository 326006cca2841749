#pragma once
#include <string>
#include <string_view>
#include <vector>

// The lines of an entry text: bytes as they are, ending at the first NUL; a line ends
// at CR LF, CR or LF; empty lines are kept; a break at the very end adds no line.
std::vector<std::string> SplitEntryLines(std::string_view bytes);

// The line (from 1) on which the text's first NUL lies, where its list ends; 0 with no NUL.
int NulLine(std::string_view bytes);

// Bytes of a file looked at to tell a binary file from a text one.
inline constexpr std::size_t kBinarySniffBytes = 4096;

// Whether the bytes are evidently no text list but a binary file (an executable, an image,
// an archive, UTF-16 text): their first NUL lies within kBinarySniffBytes and either on the
// first line after other bytes or after a control character no text holds (one below 32
// other than tab, line feed, form feed and carriage return). A text whose list a NUL ends
// further on, or at its very start, is no binary file.
bool IsEvidentlyBinary(std::string_view bytes);
