#pragma once
#include <vector>

#include "spreadsheet/spreadsheet.h"

// Whether a sheet's first row reads as its header: every cell of it that holds anything is
// text, and each row after it (of those given) holds a number somewhere. One row alone is
// no header.
bool LooksLikeHeader(const std::vector<SheetPreviewRow>& rows);
