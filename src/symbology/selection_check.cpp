#include "symbology/selection_check.h"

#include "symbology/entries.h"
#include "text/big5.h"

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
    int printable = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i < selected.size() && selected[i] && !CheckEntry(entries[i], PlaceOf(places, i), edition, maxChars).empty())
            ++printable;
    }
    return printable == 0 ? SelectionVerdict::NothingPrintable : SelectionVerdict::GoAhead;
}
