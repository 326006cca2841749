/*
 * Decides whether a selection can be printed. The entries are split into slices, each of which
 * writes its own count of entries with something to draw, and those counts together decide between
 * NothingPrintable and GoAhead. An entry that fails its check ends in an AppError instead of a
 * verdict.
 */
#include "symbology/selection_check.h"

#include <algorithm>

#include "symbology/entries.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "threads/parallel_work.h"

std::string WarningText(SelectionVerdict verdict) {
    switch (verdict) {
        case SelectionVerdict::NoData: return Big5("沒有資料");
        case SelectionVerdict::NothingPrintable: return Big5("沒有可印製條碼資料");
        case SelectionVerdict::GoAhead: break;
    }
    return {};
}

SelectionVerdict CheckSelection(const std::vector<std::string>& entries, const std::vector<bool>& selected,
                                Edition edition, int maxChars, const EntryPlaces& places) {
    if (entries.empty())
        return SelectionVerdict::NoData;
    // Entries beyond the shorter of the two lists are not checked.
    const std::size_t count = std::min(entries.size(), selected.size());
    std::vector<std::size_t> printable(SliceCount(count));
    ForEachSliceInParallel(count, [&](std::size_t begin, std::size_t end, std::size_t slice) {
        // Counted here and kept once: the slices' counts share a cache line.
        std::size_t drawable = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (!selected[i]) continue;
            // An entry's place is spelt only for the message of one that fails.
            std::string tested;
            try {
                tested = CheckEntry(entries[i], std::string_view(), edition, maxChars);
            } catch (const AppError&) {
                // Repeats the failed check, now with the place for its message; the rethrow below
                // serves only if this call returns.
                CheckEntry(entries[i], PlaceOf(places, i), edition, maxChars);
                throw;
            }
            if (!tested.empty()) ++drawable;
        }
        printable[slice] = drawable;
    });
    // Also true when nothing is selected, as every count is then 0.
    return std::all_of(printable.begin(), printable.end(), [](std::size_t n) { return n == 0; })
               ? SelectionVerdict::NothingPrintable
               : SelectionVerdict::GoAhead;
}
