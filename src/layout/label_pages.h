#pragma once
#include <string>
#include <vector>

#include "layout/label_grid.h"
#include "layout/label_sheet.h"

// The selected entries, in list order, as a grid of labels sized by the barcode, over as
// many pages as it takes.
class LabelPages : public LabelSheet {
public:
    // Plans the grid on the document's current page; throws as PlanLabelGrid does. A
    // caller done with its list may move it in.
    LabelPages(PageDocument& document, std::vector<std::string> entries, const std::vector<bool>& selected,
               const LabelSettings& settings, const EntryPlaces& places = {});
    // The same of entries held end to end, every one of them selected.
    LabelPages(PageDocument& document, EntryTexts entries, const LabelSettings& settings,
               const EntryPlaces& places = {});

    const LabelGrid& Grid() const { return grid_; }

private:
    LabelPages(PageDocument& document, std::vector<std::string>&& entries, const std::vector<bool>& selected,
               const LabelSettings& settings, const LabelGrid& grid);
    LabelPages(PageDocument& document, EntryTexts&& entries, const LabelSettings& settings, const LabelGrid& grid);

    LabelGrid grid_;
};
