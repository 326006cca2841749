#include "symbology/entry_refusal.h"

#include <gtest/gtest.h>

#include "symbology/entries.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {
std::string B(const char* utf8) { return Big5(utf8); }
}  // namespace

TEST(EntryRefusal, TellsWhatThePreviewWouldRefuseAtTheEntrysPlace) {
    struct Case {
        std::string entry;
        Edition edition;
        int maxChars;
        std::string refusal;  // empty: the entry prints
    };
    const Case cases[] = {
        {"ABC123;box", Edition::FullAscii, 10, ""},
        {"abc-$%;box", Edition::FullAscii, 10, ""},                         // full ASCII carries lower case
        {"ABCDEFGHIJK", Edition::FullAscii, 10, B("第4筆資料過長")},
        {"  ABCDEFGHIJ;long description", Edition::FullAscii, 10, ""},     // trimmed, cut at ';'
        {B("中文"), Edition::FullAscii, 10, B("第4筆資料含有條碼無法表示的字元「中文」")},
        {B("A中B中;說明"), Edition::FullAscii, 10, B("第4筆資料含有條碼無法表示的字元「中」")},
        {B("A;中文"), Edition::FullAscii, 10, ""},                          // the description is no symbol
        {B("中文中文中文"), Edition::FullAscii, 10, B("第4筆資料過長")},      // bytes count, length first
        {"abc", Edition::Basic, 10, ""},                                    // upper-cased before the check
        {"A*B", Edition::Basic, 10, B("第4筆資料含有控制字元[*]")},
        {B("A中"), Edition::Basic, 10, B("第4筆資料含有無效字元[中]\r有效字元:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%")},
        {"", Edition::FullAscii, 10, ""},  // nothing to draw is no refusal: the preview skips it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryRefusal(c.entry, 4, c.edition, c.maxChars), c.refusal) << Big5ToUtf8(c.entry);
        // The same words as the preview's own check wherever that check refuses.
        try {
            CheckEntry(c.entry, 4, c.edition, c.maxChars);
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.refusal) << Big5ToUtf8(c.entry);
        }
    }
}

TEST(UnprintableSummary, CountsAndNamesThePlaces) {
    EXPECT_EQ(UnprintableSummary({}), "");
    EXPECT_EQ(UnprintableSummary({3, 7}), B("2 筆無法印製（第 3、7 筆）"));
    EXPECT_EQ(UnprintableSummary({12}), B("1 筆無法印製（第 12 筆）"));
    std::vector<std::size_t> many;
    for (std::size_t i = 1; i <= 20; ++i) many.push_back(i * 10);
    EXPECT_EQ(UnprintableSummary(many), B("20 筆無法印製（第 10、20、30、40、50、60、70、80、… 筆）"));
}
