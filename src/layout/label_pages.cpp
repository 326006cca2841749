/*
 * Plans a grid, then builds the base sheet from the entries, look and page slots; delegating lets
 * one planned grid serve both the slots and grid_.
 */
#include "layout/label_pages.h"

#include "layout/label_draw.h"
#include "page/page_document.h"

// The target constructor takes the list by rvalue reference, so std::move empties nothing before
// planning reads it, whichever argument is evaluated first. The comma sets the font size before
// planning.
LabelPages::LabelPages(PageDocument& document, std::vector<std::string> entries, const std::vector<bool>& selected,
                       const LabelSettings& settings, const EntryPlaces& places)
    : LabelPages(document, std::move(entries), selected, settings,
                 (document.sd_FontSize(kCaptionPoints), PlanLabelGrid(document, entries, selected, settings, places))) {}

LabelPages::LabelPages(PageDocument& document, std::vector<std::string>&& entries, const std::vector<bool>& selected,
                       const LabelSettings& settings, const LabelGrid& grid)
    : LabelSheet(std::move(entries), selected, GridLook(document, settings), GridSlots(document, grid)), grid_(grid) {}

LabelPages::LabelPages(PageDocument& document, EntryTexts entries, const LabelSettings& settings,
                       const EntryPlaces& places)
    : LabelPages(document, std::move(entries), settings,
                 (document.sd_FontSize(kCaptionPoints), PlanLabelGrid(document, entries, settings, places))) {}

// Keep entries a reference: by value, it could be moved from before PlanLabelGrid runs.
LabelPages::LabelPages(PageDocument& document, EntryTexts&& entries, const LabelSettings& settings,
                       const LabelGrid& grid)
    : LabelSheet(std::move(entries), GridLook(document, settings), GridSlots(document, grid)), grid_(grid) {}
