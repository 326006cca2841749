#include "symbology/entry_order.h"

#include <algorithm>
#include <iterator>

#include "symbology/byte_text.h"
#include "threads/parallel_sort.h"

namespace {
bool Less(std::string_view a, std::string_view b) { return CompareIgnoringCase(a, b) < 0; }
}  // namespace

std::size_t SortedPlace(const std::vector<std::string>& entries, std::string_view entry) {
    const auto at = std::upper_bound(entries.begin(), entries.end(), entry,
                                     [](std::string_view e, const std::string& a) { return Less(e, a); });
    return static_cast<std::size_t>(at - entries.begin());
}

std::size_t InsertSorted(std::vector<std::string>& entries, std::string entry) {
    // Take the index before inserting: the insert may move the vector's storage.
    const std::size_t index = SortedPlace(entries, entry);
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
    return index;
}

void SortEntries(std::vector<std::string>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return Less(a, b); });
}

std::vector<std::string> MergeSorted(std::vector<std::string> earlier, std::vector<std::string> later) {
    if (earlier.empty()) return later;
    std::vector<std::string> merged;
    merged.reserve(earlier.size() + later.size());
    // std::merge takes from its first range on a tie: the earlier entry stays first.
    std::merge(std::make_move_iterator(earlier.begin()), std::make_move_iterator(earlier.end()),
               std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()), std::back_inserter(merged),
               [](const std::string& a, const std::string& b) { return Less(a, b); });
    return merged;
}

std::vector<std::size_t> SortedOrder(const std::vector<std::string>& entries) {
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A list the program saved is in order already: one pass tells, where sorting a million
    // entries took longer than writing their labels.
    const auto less = [](const std::string& a, const std::string& b) { return Less(a, b); };
    if (IsSortedInParallel(entries, less)) return order;
    StableSortInParallel(order, [&](std::size_t a, std::size_t b) { return Less(entries[a], entries[b]); });
    return order;
}

int FindExact(const std::vector<std::string>& entries, std::string_view text) {
    const auto at = std::lower_bound(entries.begin(), entries.end(), text,
                                     [](const std::string& a, std::string_view t) { return Less(a, t); });
    if (at == entries.end() || CompareIgnoringCase(*at, text) != 0)
        return -1;
    return static_cast<int>(at - entries.begin());
}
