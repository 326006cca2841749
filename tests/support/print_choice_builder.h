#pragma once
#include <utility>
#include <vector>

#include "printing/print_choice.h"

// A print dialog's choice in one line of a table of cases.
inline PrintChoice Choice(std::vector<PageSpan> spans, PageSet set = PageSet::All, int copies = 1,
                          bool collate = false, bool reverse = false) {
    PrintChoice choice;
    choice.spans = std::move(spans);
    choice.pageSet = set;
    choice.copies = copies;
    choice.collate = collate;
    choice.reverse = reverse;
    return choice;
}
