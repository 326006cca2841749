/*
 * Checks the verdict CheckSelection gives a list of entries and the flags saying which are
 * selected, the Big5 warnings for the two verdicts with nothing to print, and the AppError thrown
 * when a selected entry cannot be encoded. An entry that starts with a semicolon, blanks before it
 * or not, has no value to print. The error names the entry's place counted from 1, unless the
 * caller passes a function that makes its own prefix from the index counted from 0.
 */
#include "symbology/selection_check.h"

#include <gtest/gtest.h>

#include "text/app_error.h"
#include "text/big5.h"

TEST(CheckSelection, VerdictsAndWarnings) {
    struct Case { std::vector<std::string> entries; std::vector<bool> selected; SelectionVerdict verdict; };
    // In the third case "C" could be printed but is not selected, and the two selected entries
    // have no value; in the fourth a single printable selected entry is enough.
    const Case cases[] = {
        {{}, {}, SelectionVerdict::NoData},
        {{"A", "B"}, {false, false}, SelectionVerdict::NothingPrintable},
        {{";x", "  ;y", "C"}, {true, true, false}, SelectionVerdict::NothingPrintable},
        {{";x", "B"}, {true, true}, SelectionVerdict::GoAhead},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSelection(c.entries, c.selected, Edition::FullAscii, 10), c.verdict);
    EXPECT_EQ(WarningText(SelectionVerdict::NoData), Big5("沒有資料"));
    EXPECT_EQ(WarningText(SelectionVerdict::NothingPrintable), Big5("沒有可印製條碼資料"));
}

TEST(CheckSelection, FirstFailingSelectedEntryReportsItsPlaceInTheWholeList) {
    const std::vector<std::string> entries = {"TOOLONGVALUE1", "TOOLONGVALUE2", "TOOLONGVALUE3"};
    try {
        // The first two entries are too long as well but not selected: they raise no error, yet
        // still count towards the place, so the message says 3.
        CheckSelection(entries, {false, false, true}, Edition::FullAscii, 10);
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), Big5("第3筆資料過長"));
    }
    try {
        // With at most 3 characters "ABCD" fails as the second entry; "A*" after it never gets its
        // turn.
        CheckSelection({"AB", "ABCD", "A*"}, {true, true, true}, Edition::Basic, 3);
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), Big5("第2筆資料過長"));
    }
}

// A long list is checked on several threads; the entry named is still the first that fails
// in list order, and a list with only its last entry printable goes ahead.
TEST(CheckSelection, ALongListNamesItsFirstFailureAndCountsEveryEntry) {
    std::vector<std::string> entries(200'000, ";no value");
    const std::vector<bool> all(entries.size(), true);
    entries.back() = "LAST";
    EXPECT_EQ(CheckSelection(entries, all, Edition::FullAscii, 10), SelectionVerdict::GoAhead);
    entries[150'000] = "TOOLONGVALUE";
    // The earliest of the three failures in list order, though set second; index 60001 is the
    // 60002nd entry.
    entries[60'001] = "BAD^";
    entries[190'000] = "ALSOTOOLONG";
    try {
        CheckSelection(entries, all, Edition::Basic, 10);
        FAIL();
    } catch (const AppError& e) {
        // rfind from position 0 can only match at the very start, so this tests how the message
        // begins, whatever follows.
        EXPECT_EQ(e.message().rfind(Big5("第60002筆資料含有無效字元[^]"), 0), 0U) << e.message();
    }
    // With this entry mended, the 12 characters at index 150000 are the first failure, ahead of
    // those at 190000.
    entries[60'001] = "GOOD";
    try {
        CheckSelection(entries, all, Edition::FullAscii, 10, [](std::size_t i) { return "list.txt:" + std::to_string(i) + ": "; });
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "list.txt:150000: " + Big5("資料過長"));
    }
}
