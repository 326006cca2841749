// Values that more than one entry carries: their labels scan alike.
#include "symbology/duplicate_values.h"

#include <gtest/gtest.h>

#include "text/big5.h"

namespace {

using Strings = std::vector<std::string>;

struct Found {
    std::size_t values, entries;
    std::vector<std::pair<std::string, std::size_t>> first;
};

Found Summary(const DuplicateValues& d) {
    Found f{d.values, d.entries, {}};
    for (const RepeatedValue& r : d.first) f.first.emplace_back(r.value, r.count);
    return f;
}

}  // namespace

TEST(DuplicateValues, ValuesWhoseSymbolsAreTheSameCountAsOne) {
    struct Case {
        const char* what;
        Strings entries;
        Edition edition;
        std::size_t values, entries_;
        std::vector<std::pair<std::string, std::size_t>> first;
    };
    const Case cases[] = {
        {"none", {"A1", "A2", "B1;x"}, Edition::FullAscii, 0, 0, {}},
        {"descriptions do not count", {"A1;box", "A1;bag", "B2"}, Edition::FullAscii, 1, 2, {{"A1", 2}}},
        {"a line twice, and three times", {"A1", "A1", "B2", "C3", "C3", "C3"}, Edition::FullAscii, 2, 5,
         {{"A1", 2}, {"C3", 3}}},
        // Full ASCII trims, and spells lower case apart; $ % + / stand for themselves, so ! and /A scan alike.
        {"full ASCII trims but keeps case", {" A1 ", "A1", "a1"}, Edition::FullAscii, 1, 2, {{"A1", 2}}},
        {"full ASCII's pairs", {"!", "/A", "+A"}, Edition::FullAscii, 1, 2, {{"!", 2}}},
        // The basic edition upper-cases and does not trim.
        {"basic upper-cases", {"a1", "A1", "A1 "}, Edition::Basic, 1, 2, {{"A1", 2}}},
        // Nothing to draw is no label: blanks and values of Chinese characters alone.
        {"nothing drawn counts as none", {"", " ;x", "", Big5("中文"), Big5("英文")}, Edition::FullAscii, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const Found found = Summary(FindDuplicateValues(c.entries, c.edition));
        EXPECT_EQ(found.values, c.values) << c.what;
        EXPECT_EQ(found.entries, c.entries_) << c.what;
        EXPECT_EQ(found.first, c.first) << c.what;
    }
}

TEST(DuplicateValues, TheWarningNamesTheFirstInListOrderThenEllipsis) {
    Strings entries;
    for (const char* v : {"G7", "B2", "A1", "F6", "C3", "E5", "D4"}) {
        entries.push_back(v);
        entries.push_back(std::string(v) + ";again");
    }
    entries.push_back("A1;third");
    const DuplicateValues found = FindDuplicateValues(entries, Edition::FullAscii);
    EXPECT_EQ(found.values, 7u);
    EXPECT_EQ(found.entries, 15u);
    EXPECT_EQ(Big5ToUtf8(DuplicateWarning(found)),
              "7 個條碼值重複（共 15 筆）：G7（2 筆）、B2（2 筆）、A1（3 筆）、F6（2 筆）、C3（2 筆）、…");

    const DuplicateValues two = FindDuplicateValues({"A1", "A1", "B2"}, Edition::FullAscii);
    EXPECT_EQ(Big5ToUtf8(DuplicateWarning(two)), "1 個條碼值重複（共 2 筆）：A1（2 筆）");

    // A long value is cut on a character's edge, so the status line keeps its length.
    const std::string longValue = "X" + Big5("螺絲螺絲螺絲螺絲螺絲螺絲螺絲");
    const DuplicateValues cut = FindDuplicateValues({longValue, longValue}, Edition::FullAscii);
    ASSERT_EQ(cut.first.size(), 1u);
    EXPECT_EQ(cut.first[0].value, "X" + Big5("螺絲螺絲螺絲螺絲螺絲螺") + Big5("…"));
}

// A million entries in one pass: a quadratic search would not end within the test's time.
TEST(DuplicateValues, AMillionEntriesAreCountedWhole) {
    Strings entries;
    entries.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) entries.push_back("LOT-" + std::to_string(1'000'000 + i) + ";box");
    EXPECT_FALSE(FindDuplicateValues(entries, Edition::FullAscii).Any());
    entries[999'999] = "LOT-1000000;again";
    entries[500'000] = "LOT-1000001";
    const DuplicateValues found = FindDuplicateValues(entries, Edition::Basic);
    EXPECT_EQ(found.values, 2u);
    EXPECT_EQ(found.entries, 4u);
    ASSERT_EQ(found.first.size(), 2u);
    EXPECT_EQ(found.first[0].value, "LOT-1000000");
    EXPECT_EQ(found.first[1].value, "LOT-1000001");
}
