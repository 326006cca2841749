#pragma once
#include <string>
#include <vector>

#include "stock/stock_length.h"

// Only rectangles take a barcode; the other shapes are kept so that asking for one can
// say why it cannot be used.
enum class LabelShape { Rectangle, Round, Ellipse, Cd, Path, Continuous };

// nx × ny labels, the first at (x0, y0) from the paper's top-left corner, dx and dy apart.
// In micrometres as the template gives them, unrounded, so that the last label of a long
// sheet is placed as exactly as the first.
struct StockLayout {
    int across = 1;
    int down = 1;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
};

// The top-left corner of one label on its sheet, to the nearest micrometre.
struct LabelPlace {
    Micrometres x = 0, y = 0;
    bool operator==(const LabelPlace&) const = default;
};

// One product of label stock: a sheet, or a single label that is its own page.
// Names are UTF-8 as the template file holds them.
struct LabelStock {
    std::string brand;
    std::string part;
    std::string description;
    std::string equivalentOf;  // the part of the same brand whose geometry this one shares; empty for an original
    std::string file;          // the template file it came from
    LabelShape shape = LabelShape::Rectangle;

    std::string paperId;  // a paper size's id such as "A4" or "US-Letter", or "Other"
    Micrometres paperWidth = 0, paperHeight = 0;

    Micrometres width = 0, height = 0;  // of one label
    Micrometres round = 0;              // corner radius
    Micrometres xWaste = 0, yWaste = 0;  // bleed around a label that is still its own
    std::vector<StockLayout> layouts;
};

// The shape's name (UTF-8) for the shapes that cannot take a barcode; null for a rectangle.
const char* UnusableShapeName(LabelShape shape);

// "BRAND PART", the name a product is asked for by.
std::string StockName(const LabelStock& stock);

// The most labels a sheet of any product may hold, every layout together: as many as one
// layout of the most labels along each side, so that every place can be listed.
inline constexpr long long kMostLabelsASheet = 1000LL * 1000;

// The labels of every layout together, counted in 64 bits, however many.
long long LabelCount(const LabelStock& stock);

// Why a sheet of that many labels is refused (UTF-8).
std::string TooManyLabels(long long count);

// LabelCount as an int; throws AppError (Big5) naming the
// product when there are more than kMostLabelsASheet.
int LabelsPerSheet(const LabelStock& stock);

// A single label that is its own page and taller than wide: its pages are laid out turned a
// quarter (landscape), so that the barcode runs along the label, and printed upright. On
// paper that lies upright all the same, it is laid out as any other label.
bool TurnsLabel(const LabelStock& stock);

// Every label's place, numbered as the product numbers them: across, then down, so label 1
// is the top-left one. Layouts that share a row interleave into it.
std::vector<LabelPlace> LabelPlaces(const LabelStock& stock);
