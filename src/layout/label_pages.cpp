#include "layout/label_pages.h"

#include <algorithm>

#include "page/page_document.h"

LabelPages::LabelPages(PageDocument& document, const std::vector<std::string>& entries,
                       const std::vector<bool>& selected, const LabelSettings& settings,
                       const std::vector<std::string>* places)
    : settings_(settings) {
    for (std::size_t i = 0; i < entries.size() && i < selected.size(); ++i)
        if (selected[i]) entries_.push_back(entries[i]);
    document.sd_FontSize(kCaptionPoints);
    grid_ = PlanLabelGrid(document, entries, selected, settings, places);
}

int LabelPages::PageCount() const {
    const int count = static_cast<int>(entries_.size());
    return std::max(1, (count + LabelsPerPage() - 1) / LabelsPerPage());
}

const PagePicture& LabelPages::Page(int n, PageDocument& scratch) const {
    scratch.ReplacePages();
    scratch.sd_FontSize(kCaptionPoints);
    const std::size_t first = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(LabelsPerPage());
    const std::size_t end = std::min(entries_.size(), first + static_cast<std::size_t>(LabelsPerPage()));
    for (std::size_t i = first; i < end; ++i) {
        const int slot = static_cast<int>(i - first);
        const GridPlace place{slot / grid_.columns, slot % grid_.columns};
        DrawLabel(scratch, entries_[i], grid_.cellWidth * place.column + grid_.left,
                  grid_.cellHeight * place.row + kGridMargin, settings_, place);
    }
    return *scratch.FPage;
}
