#pragma once
#include <string>
#include <string_view>
#include <vector>

// How the bytes of an entry list are taken: Big5 as they stand, or UTF-8 converted
// to Big5 as they are read; Auto decides from the bytes themselves.
enum class ListEncoding { Auto, Big5, Utf8 };

// UTF-8 when the text starts with the byte-order mark, or is well-formed UTF-8 holding
// at least one multi-byte character (up to its first NUL, where a list ends); Big5
// otherwise, so a list of plain ASCII stays byte for byte as it was.
ListEncoding GuessListEncoding(std::string_view bytes);

// The list's entries in Big5, lines split as SplitEntryLines does. A UTF-8 line that is
// malformed or holds a character Big5 cannot hold throws AppError naming the line.
std::vector<std::string> DecodeEntryList(std::string_view bytes, ListEncoding encoding);
