#pragma once
#include <string>
#include <vector>

#include "symbology/list_encoding.h"

// Writes the list to path as EntryFileText makes it, through a file of its own that takes
// the path's place only once written whole (QSaveFile): a failure leaves what was there.
// An entry that cannot be written as a line throws AppError before anything is written; a
// file that cannot be written throws FileError ("無法寫入檔案 PATH (reason)").
void WriteEntryFile(const std::string& path, const std::vector<std::string>& entries, ListEncoding encoding);
