#pragma once
#include <string>
#include <string_view>
#include <vector>

// The lines of an entry text: bytes as they are, ending at the first NUL; a line ends
// at CR LF, CR or LF; empty lines are kept; a break at the very end adds no line.
std::vector<std::string> SplitEntryLines(std::string_view bytes);

// The line (from 1) on which the text's first NUL lies, where its list ends; 0 with no NUL.
int NulLine(std::string_view bytes);
