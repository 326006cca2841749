#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "symbology/edition.h"

// What the checks before a preview would refuse in one entry, told without throwing, so
// that the list can mark an entry as soon as it is there: CheckEntry's message, or in
// full ASCII the double-byte characters the symbol cannot carry (they would vanish from
// the bars). Empty for an entry that prints. position counts from 1.
std::string EntryRefusal(std::string_view entry, int position, Edition edition, int maxChars);

// The status line's count of entries that cannot print: "2 筆無法印製（第 3、7 筆）".
// positions count from 1, in list order; past the first few the places end in "…".
// Empty for none.
std::string UnprintableSummary(const std::vector<std::size_t>& positions);
