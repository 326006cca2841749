#pragma once
#include <string>
#include <string_view>
#include <vector>

// The lines of an entry text: bytes as they are, ending at the first NUL; a line ends
// at CR LF, CR or LF; empty lines are kept; a break at the very end adds no line.
std::vector<std::string> SplitEntryLines(std::string_view bytes);

// Reads a whole file as bytes and splits it as above. A file that cannot be read
// throws AppError naming it.
std::vector<std::string> ReadEntryFile(const std::string& path);
