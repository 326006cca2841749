#include "layout/label_pages.h"

#include <algorithm>

#include "page/page_document.h"

LabelPages::LabelPages(PageDocument& document, std::vector<std::string> entries, const std::vector<bool>& selected,
                       const LabelSettings& settings, const EntryPlaces& places)
    : settings_(settings) {
    document.sd_FontSize(kCaptionPoints);
    grid_ = PlanLabelGrid(document, entries, selected, settings, places);
    std::size_t bytes = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size() && i < selected.size(); ++i)
        if (selected[i]) {
            bytes += entries[i].size();
            ++kept;
        }
    texts_.reserve(bytes);
    ends_.reserve(kept);
    for (std::size_t i = 0; i < entries.size() && i < selected.size(); ++i)
        if (selected[i]) {
            texts_ += entries[i];
            ends_.push_back(texts_.size());
            std::string().swap(entries[i]);  // a long list is held once, not twice
        }
}

std::string_view LabelPages::Entry(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(texts_).substr(begin, ends_[i] - begin);
}

int LabelPages::PageCount() const {
    const int count = static_cast<int>(ends_.size());
    return std::max(1, (count + LabelsPerPage() - 1) / LabelsPerPage());
}

const PagePicture& LabelPages::Page(int n, PageDocument& scratch) const {
    scratch.ReplacePages();
    scratch.sd_FontSize(kCaptionPoints);
    const std::size_t first = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(LabelsPerPage());
    const std::size_t end = std::min(ends_.size(), first + static_cast<std::size_t>(LabelsPerPage()));
    for (std::size_t i = first; i < end; ++i) {
        const int slot = static_cast<int>(i - first);
        const GridPlace place{slot / grid_.columns, slot % grid_.columns};
        DrawLabel(scratch, Entry(i), grid_.cellWidth * place.column + grid_.left,
                  grid_.cellHeight * place.row + kGridMargin, settings_, place);
    }
    return *scratch.FPage;
}
