#pragma once
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "symbology/list_encoding.h"

// Longer than any label's caption line could print (a byte would get less than a point
// of the widest page a PDF can hold), so a description beyond it is cut before laying it
// out costs memory: some tens of bytes for each byte drawn.
inline constexpr std::size_t kLongestDescription = 16 * 1024;

// A list as read: its entries, and the line where a NUL byte ended it early, if any
// (0 when none): what lies beyond is not read, and the user is told. The lines whose
// description was cut to kLongestDescription bytes (from 1, rising) are told too.
struct EntryList {
    std::vector<std::string> entries;
    int endedAtNulLine = 0;
    std::vector<int> cutDescriptionLines;
};

// A list is held whole while it is read: a pipe that never ends (`yes`) is refused here
// rather than held until memory runs out.
inline constexpr std::size_t kLargestList = std::size_t{1} << 30;

// Reads a whole file, up to its first NUL, and decodes it as DecodeEntryList does. A
// file that cannot be opened or read (a folder, a device that fails), that is evidently
// binary (IsEvidentlyBinary), or that is larger than kLargestList, throws FileError naming it.
EntryList ReadEntryFile(const std::string& path, ListEncoding encoding = ListEncoding::Auto);

// The same from an open stream, such as standard input; name stands for it in messages.
// most bounds it in place of kLargestList.
EntryList ReadEntryStream(std::istream& in, const std::string& name, ListEncoding encoding = ListEncoding::Auto,
                          std::size_t most = kLargestList);

// The warning for a list a NUL byte ended early, naming its line (Big5).
std::string NulEndWarning(int line);

// The warning for descriptions cut to kLongestDescription, naming the first line cut and
// how many were (Big5); lines must not be empty.
std::string LongDescriptionWarning(const std::vector<int>& lines);
