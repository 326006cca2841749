#include "layout/label_sheet.h"

#include <algorithm>

#include "layout/label_draw.h"
#include "page/page_document.h"

namespace {

EntryTexts SelectedTexts(std::vector<std::string>& entries, const std::vector<bool>& selected) {
    std::size_t bytes = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size() && i < selected.size(); ++i)
        if (selected[i]) {
            bytes += entries[i].size();
            ++kept;
        }
    EntryTexts texts;
    texts.Reserve(kept, bytes);
    for (std::size_t i = 0; i < entries.size() && i < selected.size(); ++i)
        if (selected[i]) {
            texts.Add(entries[i]);
            std::string().swap(entries[i]);
        }
    return texts;
}

}  // namespace

LabelSheet::LabelSheet(std::vector<std::string>&& entries, const std::vector<bool>& selected, LabelLook look,
                       std::vector<LabelSlot> pageSlots, int skipped, int copies)
    : LabelSheet(SelectedTexts(entries, selected), std::move(look), std::move(pageSlots), skipped, copies) {}

LabelSheet::LabelSheet(EntryTexts&& entries, LabelLook look, std::vector<LabelSlot> pageSlots, int skipped, int copies)
    : entries_(std::move(entries)),
      look_(std::move(look)),
      slots_(std::move(pageSlots)),
      skipped_(static_cast<std::size_t>(std::max(0, skipped))),
      copies_(static_cast<std::size_t>(std::max(1, copies))) {}

int LabelSheet::PageCount() const {
    const std::size_t perPage = std::max<std::size_t>(1, slots_.size());
    const std::size_t labels = skipped_ + entries_.size() * copies_;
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
        if (entry >= entries_.size()) break;
        visit(entries_[entry], slots_[slot - first]);
    }
}
