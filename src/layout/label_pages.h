#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "layout/label_layout.h"
#include "page/page_source.h"

// The label sheet of LayoutLabels, one page at a time: page n holds the selected
// entries from (n - 1) x labels-a-page on, in list order, so any page is made without
// the ones before it, and the page count is known from the grid alone.
class LabelPages : public PageSource {
public:
    // Plans the grid on the document's current page, as LayoutLabels does; throws
    // as PlanLabelGrid does. A caller done with its list may move it in.
    LabelPages(PageDocument& document, std::vector<std::string> entries, const std::vector<bool>& selected,
               const LabelSettings& settings, const EntryPlaces& places = {});

    int PageCount() const override;
    const PagePicture& Page(int n, PageDocument& scratch) const override;
    int LabelsPerPage() const { return grid_.columns * (grid_.lastRow + 1); }

private:
    std::string_view Entry(std::size_t i) const;

    // The selected entries, in list order, end to end: a million short entries held as
    // strings of their own would take twice the memory.
    std::string texts_;
    std::vector<std::size_t> ends_;
    LabelSettings settings_;
    LabelGrid grid_;
};
