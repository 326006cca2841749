#pragma once
#include <vector>

// What the user chose in the print dialog, in plain terms.
enum class PageSet { All, Odd, Even };

struct PageSpan {
    int first = 0;  // 1-based, inclusive
    int last = 0;   // a span ending before it starts holds no page
    bool operator==(const PageSpan&) const = default;
};

struct PrintChoice {
    std::vector<PageSpan> spans;  // none: every page
    PageSet pageSet = PageSet::All;
    int copies = 1;
    bool collate = false;  // copies as whole sets rather than page by page
    bool reverse = false;  // last page first
    bool operator==(const PrintChoice&) const = default;
};

// The pages of a document of pageCount pages to send, in the order the printer
// gets them: the chosen pages ascending, each once, those past the end dropped;
// then the page set by page number; then the order; then the copies, as whole
// sets (1,2,3,1,2,3) or page by page (1,1,2,2,3,3).
std::vector<int> PagesToPrint(const PrintChoice& choice, int pageCount);
