#pragma once
#include <string>
#include <vector>

#include "symbology/edition.h"
#include "symbology/entries.h"

enum class SelectionVerdict {
    GoAhead,
    NoData,            // the list is empty: "沒有資料"
    NothingPrintable,  // nothing selected has a value: "沒有可印製條碼資料"
};

// Big5 text of the warning a verdict stands for (empty for GoAhead).
std::string WarningText(SelectionVerdict verdict);

// Checks every selected entry in list order; the first failing check's AppError
// passes through. selected[i] tells whether entries[i] is selected. A message names
// entry i as places does (see PlaceOf).
SelectionVerdict CheckSelection(const std::vector<std::string>& entries, const std::vector<bool>& selected,
                                Edition edition, int maxChars, const EntryPlaces& places = {});
