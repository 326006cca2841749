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
