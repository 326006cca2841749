#include "layout/label_sheet.h"

#include <algorithm>

#include "layout/label_draw.h"
#include "page/page_document.h"

LabelSheet::LabelSheet(std::vector<std::string>&& entries, const std::vector<bool>& selected, LabelLook look,
                       std::vector<LabelSlot> pageSlots, int skipped, int copies)
    : look_(std::move(look)),
      slots_(std::move(pageSlots)),
      skipped_(static_cast<std::size_t>(std::max(0, skipped))),
      copies_(static_cast<std::size_t>(std::max(1, copies))) {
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
            std::string().swap(entries[i]);
        }
}

std::string_view LabelSheet::Entry(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(texts_).substr(begin, ends_[i] - begin);
}

int LabelSheet::PageCount() const {
    const std::size_t perPage = std::max<std::size_t>(1, slots_.size());
    const std::size_t labels = skipped_ + ends_.size() * copies_;
    return static_cast<int>(std::max<std::size_t>(1, (labels + perPage - 1) / perPage));
}

const PagePicture& LabelSheet::Page(int n, PageDocument& scratch) const {
    scratch.ReplacePages();
    scratch.sd_FontSize(kCaptionPoints);
    ForEachLabel(n, [&](std::string_view entry, const LabelSlot& slot) { DrawLabel(scratch, entry, slot, look_); });
    return *scratch.FPage;
}

void LabelSheet::ForEachLabel(int n, const LabelVisit& visit) const {
    const std::size_t perPage = slots_.size();
    const std::size_t first = static_cast<std::size_t>(n - 1) * perPage;
    for (std::size_t slot = std::max(first, skipped_); slot < first + perPage; ++slot) {
        const std::size_t entry = (slot - skipped_) / copies_;
        if (entry >= ends_.size()) break;
        visit(Entry(entry), slots_[slot - first]);
    }
}
