#include "threads/parallel_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

using Item = std::pair<int, int>;  // key, and where it came from
bool ByKey(const Item& a, const Item& b) { return a.first < b.first; }

std::vector<Item> Shuffled(std::size_t count, int keys, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Item> items(count);
    for (std::size_t i = 0; i < count; ++i) items[i] = {static_cast<int>(random() % static_cast<unsigned>(keys)), static_cast<int>(i)};
    return items;
}

// The order std::stable_sort gives, equal keys in the order they came, at every size: from
// one slice to many, with few keys (long runs of equals across slices) and many.
TEST(StableSortInParallel, TheSameOrderAsStdStableSort) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{4097}, std::size_t{70'001}, std::size_t{300'000}})
        for (const int keys : {3, 1'000'000}) {
            std::vector<Item> ours = Shuffled(count, keys, static_cast<unsigned>(count) + static_cast<unsigned>(keys));
            std::vector<Item> theirs = ours;
            StableSortInParallel(ours, ByKey);
            std::stable_sort(theirs.begin(), theirs.end(), ByKey);
            EXPECT_EQ(ours, theirs) << count << " items, " << keys << " keys";
        }
}

TEST(SortInParallel, AnOrderWithoutEqualsComesOutWhole) {
    std::vector<Item> ours = Shuffled(250'000, 50, 7);
    const auto total = [](const Item& a, const Item& b) { return a < b; };
    std::vector<Item> theirs = ours;
    SortInParallel(ours, total);
    std::sort(theirs.begin(), theirs.end(), total);
    EXPECT_EQ(ours, theirs);
}

// One item out of place anywhere, the first, the last, either side of a slice's edge, is seen.
TEST(IsSortedInParallel, OneItemOutOfPlaceAnywhereIsSeen) {
    std::vector<int> items(100'000);
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = static_cast<int>(i);
    const auto less = [](int a, int b) { return a < b; };
    EXPECT_TRUE(IsSortedInParallel(items, less));
    EXPECT_TRUE(IsSortedInParallel(std::vector<int>{}, less));
    const std::size_t slices = SliceCount(items.size());
    const std::size_t edge = (items.size() + slices - 1) / slices;  // the second slice's first item
    for (const std::size_t at : {std::size_t{0}, edge - 1, edge, items.size() - 1}) {
        std::vector<int> moved = items;
        std::swap(moved[at], moved[at == 0 ? 1 : at - 1]);
        EXPECT_FALSE(IsSortedInParallel(moved, less)) << "swapped at " << at;
    }
}

}  // namespace
