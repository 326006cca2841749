#pragma once
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "symbology/list_encoding.h"

// The lines of an entry text: bytes as they are, ending at the first NUL; a line ends
// at CR LF, CR or LF; empty lines are kept; a break at the very end adds no line.
std::vector<std::string> SplitEntryLines(std::string_view bytes);

// Reads a whole file and decodes it as DecodeEntryList does. A file that cannot be
// opened or read (a folder, a device that fails) throws FileError naming it.
std::vector<std::string> ReadEntryFile(const std::string& path, ListEncoding encoding = ListEncoding::Auto);

// The same from an open stream, such as standard input; name stands for it in messages.
std::vector<std::string> ReadEntryStream(std::istream& in, const std::string& name,
                                         ListEncoding encoding = ListEncoding::Auto);
