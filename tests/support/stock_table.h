#pragma once
// The label stock every stock layout is tried on, and where its labels lie on the paper,
// counted from the template's micrometres rather than from anything the layout computed.
#include <QRect>
#include <string>
#include <utility>
#include <vector>

#include "layout/stock_pages.h"
#include "stock/label_stock.h"

// Sheets of A4 and Letter, in millimetres and in inches, a single label that is its own
// page, and a label printer's roll, each at a label printer's and a page printer's dots.
struct StockTableCase {
    const char* product;  // "BRAND PART" in the template database, or kRollLabel
    int dpi;
};

inline constexpr const char* kRollLabel = "Own Roll 2x1";

inline const std::vector<StockTableCase>& StockTable() {
    static const std::vector<StockTableCase> table = [] {
        const char* products[] = {
            "Avery L7160",    // A4 3 x 7
            "Avery L7651",    // A4 5 x 13, 38.1 x 21.2 mm
            "Avery 5160",     // Letter 3 x 10, in inches
            "Hisago ELM012",  // A4 3 x 8, 66 x 33.9 mm
            "Dymo 99012",     // one 36 x 89 mm label, its own page
            kRollLabel,
        };
        std::vector<StockTableCase> cases;
        for (const char* product : products)
            for (const int dpi : {203, 300, 600}) cases.push_back({product, dpi});
        return cases;
    }();
    return table;
}

// A 2 x 1 in label off a roll, each label its own page, as a label printer takes it.
inline LabelStock RollLabel() {
    LabelStock roll;
    roll.brand = "Own";
    roll.part = "Roll 2x1";
    roll.paperId = "Other";
    roll.paperWidth = roll.width = 50'800;
    roll.paperHeight = roll.height = 25'400;
    roll.layouts = {{1, 1, 0, 0, 0, 0}};
    return roll;
}

// The product as its pages lie when laid out: a single label taller than wide turned a
// quarter, its sizes trading places.
inline LabelStock LaidOut(const LabelStock& stock) {
    LabelStock laid = stock;
    if (TurnsLabel(stock)) {
        std::swap(laid.width, laid.height);
        std::swap(laid.paperWidth, laid.paperHeight);
    }
    return laid;
}

// The dots of a page wholly on one label: [left, right) x [top, bottom).
struct LabelArea {
    int left, top, right, bottom;
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    QRect Rect() const { return QRect(left, top, right - left, bottom - top); }
};

// Each label's area at dpi, numbered as the product numbers them. `originX` and `originY`:
// where the page's dot 0 lies on the paper, as a printer's margins put it.
inline std::vector<LabelArea> LabelAreas(const LabelStock& stock, int dpi, Micrometres originX = 0,
                                         Micrometres originY = 0) {
    std::vector<LabelArea> areas;
    for (LabelPlace p : LabelPlaces(stock)) {
        p.x -= originX;
        p.y -= originY;
        const auto up = [&](Micrometres um) { return static_cast<int>((um * dpi + 25399) / 25400); };
        const auto down = [&](Micrometres um) { return static_cast<int>(um * dpi / 25400); };
        areas.push_back({up(p.x), up(p.y), down(p.x + stock.width), down(p.y + stock.height)});
    }
    return areas;
}

// Two labels of 38.1 x 21.2 mm side by side, 2 mm apart, on a strip of paper: small
// enough that a long value's quiet zones nearly fill a label.
inline LabelStock TwoLabelStrip() {
    LabelStock stock;
    stock.brand = "Own";
    stock.part = "Pair";
    stock.paperWidth = 90'000;
    stock.paperHeight = 25'000;
    stock.width = 38'100;
    stock.height = 21'200;
    stock.layouts = {{2, 1, 5'000, 2'000, 40'100, 0}};
    return stock;
}
