#include "symbology/entry_order.h"

#include <gtest/gtest.h>

TEST(EntryOrder, SortsIgnoringLetterCaseAndFindsExactly) {
    std::vector<std::string> entries;
    for (const char* e : {"b", "A", "C", "a;x", ""})
        InsertSorted(entries, e);
    EXPECT_EQ(entries, (std::vector<std::string>{"", "A", "a;x", "b", "C"}));
    EXPECT_EQ(FindExact(entries, "c"), 4);
    EXPECT_EQ(FindExact(entries, "A;X"), 2);
    EXPECT_EQ(FindExact(entries, "A "), -1);
    EXPECT_EQ(FindExact(entries, ""), 0);
}

TEST(EntryOrder, DoubleByteTrailBytesAreNotCaseFolded) {
    // Two different characters whose trail bytes are 'A' and 'a'.
    const std::string upper = "\xA4\x41";
    const std::string lower = "\xA4\x61";
    std::vector<std::string> entries = {lower, upper};
    SortEntries(entries);
    EXPECT_EQ(entries, (std::vector<std::string>{upper, lower}));
    EXPECT_EQ(FindExact(entries, lower), 1);
    EXPECT_EQ(FindExact(entries, "\xA4\x42"), -1);
}

TEST(EntryOrder, EqualButForCaseKeepsArrivalOrder) {
    std::vector<std::string> entries = {"abc", "ABC", "Abc"};
    SortEntries(entries);
    EXPECT_EQ(entries, (std::vector<std::string>{"abc", "ABC", "Abc"}));
}

TEST(EntryOrder, InsertTellsTheRowAlsoWhenTheListGrows) {
    std::vector<std::string> entries;
    const char* arriving[] = {"M", "c", "X", "a", "Q", "b", "z", "D", "m"};
    for (const char* e : arriving) {
        entries.shrink_to_fit();  // every insert moves the storage
        const std::size_t row = InsertSorted(entries, e);
        ASSERT_LT(row, entries.size()) << e;
        EXPECT_EQ(entries[row], e);
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"a", "b", "c", "D", "M", "m", "Q", "X", "z"}));
}

TEST(EntryOrder, AMergeKeepsBothOrdersAndPutsTheEarlierOfEqualsFirst) {
    using Entries = std::vector<std::string>;
    struct Case {
        Entries earlier, later, merged;
    };
    const Case cases[] = {
        {{"A1", "lot-0002", "Z"}, {"LOT-0001", "LOT-0002", "LOT-0003"},
         {"A1", "LOT-0001", "lot-0002", "LOT-0002", "LOT-0003", "Z"}},
        {{}, {"B", "C"}, {"B", "C"}},
        {{"B", "C"}, {}, {"B", "C"}},
        {{"b"}, {"B"}, {"b", "B"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MergeSorted(c.earlier, c.later), c.merged);
}
