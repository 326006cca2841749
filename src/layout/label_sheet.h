#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/label_slot.h"
#include "page/page_source.h"
#include "symbology/entry_texts.h"

// What a label printer is loaded with for a sheet's labels, in its dots.
struct PrinterMedia {
    // The liner's width across when a row holds several labels side by side, each row then
    // one printer label as wide as the liner; 0 when each label is a printer label of its own.
    int linerDots = 0;
    int gapDots = 0;  // between one printer label and the next along the roll; 0 for continuous stock
    // The same as the product gives them, micrometres, for a language that takes lengths
    // rather than dots; 0 where there is no product (the grid): then from the dots.
    std::int64_t widthMicrometres = 0;   // a printer label's, across, as laid out
    std::int64_t lengthMicrometres = 0;  // along the roll
    std::int64_t gapMicrometres = 0;
};

// Labels placed into the slots of a page, the same slots on every page: page n is made
// without the ones before it, and the page count follows from the slots alone. The grid
// and a product's sheet differ only in the slots and the look they hand it.
class LabelSheet : public PageSource {
public:
    int PageCount() const override;
    const PagePicture& Page(int n, PageDocument& scratch) const override;

    int LabelsPerPage() const { return static_cast<int>(slots_.size()); }
    const std::vector<LabelSlot>& Slots() const { return slots_; }
    const LabelLook& Look() const { return look_; }
    const PrinterMedia& Media() const { return media_; }

    // Each label of page n, in the order the page draws them: its entry and its slot. The
    // page and every other way of drawing a label (ZPL) take the labels from here.
    using LabelVisit = std::function<void(std::string_view entry, const LabelSlot& slot)>;
    void ForEachLabel(int n, const LabelVisit& visit) const;

protected:
    // Takes the selected entries in list order; each of the others is emptied as it is
    // passed, so that a long list is held once, not twice. The first `skipped` slots of
    // the first page stay empty, and each entry fills `copies` slots in a row.
    LabelSheet(std::vector<std::string>&& entries, const std::vector<bool>& selected, LabelLook look,
               std::vector<LabelSlot> pageSlots, int skipped = 0, int copies = 1);
    // The same of entries already held end to end, every one of them selected.
    LabelSheet(EntryTexts&& entries, LabelLook look, std::vector<LabelSlot> pageSlots, int skipped = 0, int copies = 1);

    PrinterMedia media_;

private:
    EntryTexts entries_;  // the selected ones
    LabelLook look_;
    std::vector<LabelSlot> slots_;
    std::size_t skipped_;
    std::size_t copies_;
};
