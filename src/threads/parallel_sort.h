#pragma once
#include <algorithm>
#include <cstddef>
#include <stop_token>
#include <utility>
#include <vector>

#include "threads/parallel_work.h"

namespace parallel_sort {

// Each slice sorted by sortSlice on several threads, then the slices merged pairwise,
// each round's merges on threads of their own.
template <class T, class Less, class SortSlice>
void SortSlicesThenMerge(std::vector<T>& items, Less less, SortSlice sortSlice) {
    const auto at = [&](std::size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(i); };
    std::vector<std::pair<std::size_t, std::size_t>> runs(SliceCount(items.size()));
    ForEachSliceInParallel(items.size(), [&](std::size_t begin, std::size_t end, std::size_t slice) {
        sortSlice(at(begin), at(end), less);
        runs[slice] = {begin, end};
    });
    while (runs.size() > 1) {
        const std::size_t pairs = runs.size() / 2;
        RunInParallel(static_cast<int>(pairs), [&](int pair, std::stop_token) {
            const auto& [begin, middle] = runs[2 * static_cast<std::size_t>(pair)];
            std::inplace_merge(at(begin), at(middle), at(runs[2 * static_cast<std::size_t>(pair) + 1].second), less);
        });
        std::vector<std::pair<std::size_t, std::size_t>> merged;
        for (std::size_t pair = 0; pair < pairs; ++pair) merged.emplace_back(runs[2 * pair].first, runs[2 * pair + 1].second);
        if (runs.size() % 2 == 1) merged.push_back(runs.back());
        runs = std::move(merged);
    }
}

}  // namespace parallel_sort

// Sorts items as std::stable_sort does, the same order to the last element, on several
// threads: for the million entries of a long list, where one thread's sort was most of
// what came before the first page.
template <class T, class Less>
void StableSortInParallel(std::vector<T>& items, Less less) {
    parallel_sort::SortSlicesThenMerge(items, less, [](auto begin, auto end, Less l) { std::stable_sort(begin, end, l); });
}

// The same for an order in which no two items are equal, where std::sort's order is the
// only one and a slice's sort may be std::sort's, the faster.
template <class T, class Less>
void SortInParallel(std::vector<T>& items, Less less) {
    parallel_sort::SortSlicesThenMerge(items, less, [](auto begin, auto end, Less l) { std::sort(begin, end, l); });
}

// Whether items are in order, as std::is_sorted tells, the list looked at in slices on
// several threads.
template <class T, class Less>
bool IsSortedInParallel(const std::vector<T>& items, Less less) {
    std::vector<char> sorted(SliceCount(items.size()), 1);
    ForEachSliceInParallel(items.size(), [&](std::size_t begin, std::size_t end, std::size_t slice) {
        // Each slice also against the one before it, so that none of the joins goes unseen.
        for (std::size_t i = std::max<std::size_t>(begin, 1); i < end; ++i)
            if (less(items[i], items[i - 1])) {
                sorted[slice] = 0;
                return;
            }
    });
    return std::all_of(sorted.begin(), sorted.end(), [](char s) { return s != 0; });
}
