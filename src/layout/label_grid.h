#pragma once
#include <string>
#include <vector>

#include "layout/label_settings.h"
#include "layout/label_slot.h"
#include "symbology/entries.h"
#include "symbology/entry_texts.h"

class PageDocument;

// The grid of one layout: in tenths of a millimetre in the classic geometry, in printer
// dots on whole dots.
struct LabelGrid {
    int cellWidth;
    int cellHeight;
    int columns;
    int lastRow;  // rows 0 to lastRow go on a page
    int left;     // the first column's origin: kGridMargin, or more for a wide quiet zone
    int top;      // the first row's origin: kGridMargin
    bool inDots = false;
};

constexpr int kGridMargin = 50;  // the grid starts 5 mm from the printable area's edges, or more

// Works out the grid for the selected entries on the document's current page.
// Throws AppError "Division by zero" when no column fits, and names a label too wide
// for the paper as places names it (see PlaceOf).
LabelGrid PlanLabelGrid(const PageDocument& document, const std::vector<std::string>& entries,
                        const std::vector<bool>& selected, const LabelSettings& settings,
                        const EntryPlaces& places = {});
// The same for entries held end to end, every one of them selected.
LabelGrid PlanLabelGrid(const PageDocument& document, const EntryTexts& entries, const LabelSettings& settings,
                        const EntryPlaces& places = {});

// Every cell of a page of the grid, across then down.
std::vector<LabelSlot> GridSlots(const PageDocument& document, const LabelGrid& grid);
