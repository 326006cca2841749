#pragma once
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
