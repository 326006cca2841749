#pragma once
#include <string>
#include <vector>

#include "symbology/list_encoding.h"

// The list as a file holds it, in the form ReadEntryFile reads back as the same entries: one
// entry a line, each line ending in CR LF; Big5 bytes as they are, or, with ListEncoding::Utf8,
// converted to UTF-8 without a byte-order mark (Auto is taken as Big5). An entry that could not
// come back as it is throws AppError naming it ("第3筆"): one holding a line break or a NUL, or,
// for UTF-8, bytes that are no Big5 text.
std::string EntryFileText(const std::vector<std::string>& entries, ListEncoding encoding);
