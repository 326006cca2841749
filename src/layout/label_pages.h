#pragma once
#include <string>
#include <vector>

#include "layout/label_layout.h"
#include "page/page_source.h"

// The label sheet of LayoutLabels, one page at a time: page n holds the selected
// entries from (n - 1) x labels-a-page on, in list order, so any page is made without
// the ones before it, and the page count is known from the grid alone.
class LabelPages : public PageSource {
public:
    // Plans the grid on the document's current page, as LayoutLabels does; throws
    // as PlanLabelGrid does.
    LabelPages(PageDocument& document, const std::vector<std::string>& entries, const std::vector<bool>& selected,
               const LabelSettings& settings, const std::vector<std::string>* places = nullptr);

    int PageCount() const override;
    const PagePicture& Page(int n, PageDocument& scratch) const override;
    int LabelsPerPage() const { return grid_.columns * (grid_.lastRow + 1); }

private:
    std::vector<std::string> entries_;  // the selected ones, in list order
    LabelSettings settings_;
    LabelGrid grid_;
};
