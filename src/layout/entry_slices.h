#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "symbology/entry_texts.h"

// The entries a sheet lays out, with their indexes in the list, walked in slices on several
// threads: what every entry must pass before a page is made costs little on a long list.
class EntrySlices {
public:
    // visit(slice, index, entry); each slice's entries in list order.
    using Visit = std::function<void(std::size_t slice, std::size_t index, std::string_view entry)>;

    EntrySlices(const std::vector<std::string>& entries, const std::vector<bool>& selected);
    explicit EntrySlices(const EntryTexts& entries);

    // How many slices the walk makes, for a result kept a slice each.
    std::size_t Slices() const;
    // Every entry laid out, once. Of the exceptions visit throws, the one a walk in list
    // order would meet first comes back.
    void Walk(const Visit& visit) const;

private:
    std::size_t Count() const;
    std::string_view At(std::size_t i) const;
    bool Laid(std::size_t i) const;

    const std::vector<std::string>* strings_ = nullptr;
    const std::vector<bool>* selected_ = nullptr;
    const EntryTexts* texts_ = nullptr;
};
