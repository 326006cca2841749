#include "layout/entry_slices.h"

#include <algorithm>

#include "threads/parallel_work.h"

EntrySlices::EntrySlices(const std::vector<std::string>& entries, const std::vector<bool>& selected)
    : strings_(&entries), selected_(&selected) {}

EntrySlices::EntrySlices(const EntryTexts& entries) : texts_(&entries) {}

std::size_t EntrySlices::Count() const {
    return texts_ ? texts_->size() : std::min(strings_->size(), selected_->size());
}

std::string_view EntrySlices::At(std::size_t i) const { return texts_ ? (*texts_)[i] : (*strings_)[i]; }

bool EntrySlices::Laid(std::size_t i) const { return texts_ || (*selected_)[i]; }

std::size_t EntrySlices::Slices() const { return SliceCount(Count()); }

void EntrySlices::Walk(const Visit& visit) const {
    ForEachSliceInParallel(Count(), [&](std::size_t begin, std::size_t end, std::size_t slice) {
        for (std::size_t i = begin; i < end; ++i)
            if (Laid(i)) visit(slice, i, At(i));
    });
}
