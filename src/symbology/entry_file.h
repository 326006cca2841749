#pragma once
#include <istream>
#include <string>
#include <vector>

#include "symbology/list_encoding.h"

// A list as read: its entries, and the line where a NUL byte ended it early, if any
// (0 when none): what lies beyond is not read, and the user is told.
struct EntryList {
    std::vector<std::string> entries;
    int endedAtNulLine = 0;
};

// Reads a whole file, up to its first NUL, and decodes it as DecodeEntryList does. A
// file that cannot be opened or read (a folder, a device that fails) throws FileError naming it.
EntryList ReadEntryFile(const std::string& path, ListEncoding encoding = ListEncoding::Auto);

// The same from an open stream, such as standard input; name stands for it in messages.
EntryList ReadEntryStream(std::istream& in, const std::string& name, ListEncoding encoding = ListEncoding::Auto);

// The warning for a list a NUL byte ended early, naming its line (Big5).
std::string NulEndWarning(int line);
