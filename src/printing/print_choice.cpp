#include "printing/print_choice.h"

#include <algorithm>

namespace {

bool InSet(PageSet set, int page) {
    switch (set) {
    case PageSet::Odd: return page % 2 == 1;
    case PageSet::Even: return page % 2 == 0;
    case PageSet::All: break;
    }
    return true;
}

}  // namespace

std::vector<int> PagesToPrint(const PrintChoice& choice, int pageCount) {
    std::vector<bool> chosen(static_cast<std::size_t>(std::max(pageCount, 0)) + 1, choice.spans.empty());
    for (const PageSpan& span : choice.spans)
        for (int page = std::max(span.first, 1); page <= std::min(span.last, pageCount); ++page)
            chosen[static_cast<std::size_t>(page)] = true;

    std::vector<int> set;
    for (int page = 1; page <= pageCount; ++page)
        if (chosen[static_cast<std::size_t>(page)] && InSet(choice.pageSet, page))
            set.push_back(page);
    if (choice.reverse)
        std::reverse(set.begin(), set.end());

    const int copies = std::max(choice.copies, 1);
    std::vector<int> pages;
    if (choice.collate) {
        for (int copy = 0; copy < copies; ++copy)
            pages.insert(pages.end(), set.begin(), set.end());
    } else {
        for (int page : set)
            pages.insert(pages.end(), static_cast<std::size_t>(copies), page);
    }
    return pages;
}
