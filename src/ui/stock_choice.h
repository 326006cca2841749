#pragma once
#include <cstddef>
#include <string>

#include "stock/printer_offset.h"

// What the window lays labels out on: the grid sized by the barcode, or a product of label
// stock from one of its labels on, with copies of each entry, and the current queue's offset.
struct StockChoice {
    std::string stock;  // "BRAND PART", UTF-8; empty for the grid
    int start = 1;      // label number on the first sheet
    int copies = 1;
    std::string queue;     // the current print queue, whose offset this is; empty for the PDF printer
    PrinterOffset offset;  // kept per queue, so nothing for the PDF printer
    bool operator==(const StockChoice&) const = default;
};

// What the stock chooser needs to say how many characters each product's label holds, and
// whether the list's longest value fits the product chosen; narrowWidth comes back as the
// user left it, a narrower width the chooser offered once taken.
struct StockFit {
    int narrowWidth = 3;             // 條碼線寬, tenths of a millimetre
    int dpi = 300;                   // of the current printer, whose dots the bars go on
    std::size_t aroundValue = 2;     // symbol characters besides the value's: start, stop, any check character
    std::size_t longestSymbols = 0;  // the list's longest value's symbol characters, aroundValue among them; 0 for none
};
