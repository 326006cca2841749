#pragma once
#include <QRect>
#include <string>

// A label's place on its page and what it must scan as, recorded beside the page's
// drawing so that the finished page can be checked against it.
struct LabelMark {
    QRect bars;           // printer pixels: first bar's left edge to last bar's right, bar top to bottom
    QRect quietZone;      // the bars and the clear space a scanner needs before and after them
    QRect label;          // on label stock, the label it must stay inside; empty in a grid, where it is its own
    std::string symbols;  // the symbol string, start and stop characters included
    std::string value;    // the entry's value, Big5
    std::string shown;    // the value as the caption prints it (full ASCII: as trimmed for encoding)
    std::string carried;  // what a scanner reads from the symbol string
    int row = -1;         // place in the label grid, when the label was laid out in one
    int column = -1;
};
