#include "symbology/entries.h"

#include <gtest/gtest.h>

#include "text/app_error.h"
#include "text/big5.h"

namespace {
std::string MessageOf(std::string_view entry, int position, Edition edition, int maxChars = 10) {
    try {
        CheckEntry(entry, position, edition, maxChars);
    } catch (const AppError& e) {
        return e.message();
    }
    return "(passed)";
}
const std::string kValidList = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
std::string InvalidMessage(int n, const std::string& character) {
    return Big5("第") + std::to_string(n) + Big5("筆資料含有無效字元[") + character + "]\r" + Big5("有效字元:") +
           kValidList;
}
}  // namespace

TEST(SplitAndCheck, SplitsAtTheFirstSemicolonAndTestsTheTrimmedLine) {
    struct Case { std::string entry; Edition edition; std::string value, description, tested; };
    const Case cases[] = {
        {"ABC;first;second", Edition::FullAscii, "ABC", "first;second", "ABC"},
        {";only a description", Edition::FullAscii, "", "only a description", ""},
        {"ABC", Edition::FullAscii, "ABC", "", "ABC"},
        {"  ABC   ;x", Edition::FullAscii, "  ABC   ", "x", "ABC   "},
        {"  ABC   ", Edition::FullAscii, "  ABC   ", "", "ABC"},
        {"abc;x", Edition::Basic, "abc", "x", "ABC"},
        {"ABC;", Edition::FullAscii, "ABC", "", "ABC"},
    };
    for (const Case& c : cases) {
        const SplitResult split = SplitEntry(c.entry);
        EXPECT_EQ(split.value, c.value) << c.entry;
        EXPECT_EQ(split.description, c.description) << c.entry;
        EXPECT_EQ(CheckEntry(c.entry, 1, c.edition, 10), c.tested) << c.entry;
    }
}

TEST(SplitAndCheck, LengthLimitCountsBytesOfTheTestedValue) {
    EXPECT_EQ(MessageOf("ABCDEFGHIJ", 1, Edition::FullAscii), "(passed)");
    EXPECT_EQ(MessageOf("ABCDEFGHIJK", 4, Edition::FullAscii), Big5("第4筆資料過長"));
    EXPECT_EQ(MessageOf(Big5("一二三四五"), 1, Edition::FullAscii), "(passed)");
    EXPECT_EQ(MessageOf(Big5("一二三四五") + "A", 12, Edition::FullAscii), Big5("第12筆資料過長"));
    EXPECT_EQ(MessageOf("abcdefghij", 1, Edition::FullAscii), "(passed)");  // 20 symbols, 10 bytes
    EXPECT_EQ(MessageOf("  ABCDEFGHIJ  ;long description", 1, Edition::FullAscii, 10), Big5("第1筆資料過長"));
}

TEST(SplitAndCheck, BasicEditionMessagesInCheckOrder) {
    struct Case { std::string entry; std::string message; };
    const Case cases[] = {
        {"A*B", Big5("第2筆資料含有控制字元[*]")},
        {"AB_C", InvalidMessage(2, "_")},
        // A double-byte character is quoted whole, its lead byte never alone.
        {"A" + Big5("一"), InvalidMessage(2, Big5("一"))},
        {"A" + Big5("中") + "B", InvalidMessage(2, Big5("中"))},
        {"AB\xA4", InvalidMessage(2, "\xA4")},  // a lead byte with nothing after it
        {"A*BCDEFGHIJK", Big5("第2筆資料過長")},          // length before asterisk
        {"A_*", Big5("第2筆資料含有控制字元[*]")},        // asterisk before invalid
        {"ab c-1;x_y", "(passed)"},                       // description is not checked
        {" AB ", "(passed)"},                              // blanks are space symbols
        // A control character the trim hides would vanish from the bars: refused.
        {"\x01" "AB", InvalidMessage(2, "\x01")},
        {"AB\x1f", InvalidMessage(2, "\x1f")},
        {"AB\x1f;x", InvalidMessage(2, "\x1f")},
        {"\x01;note", "(passed)"},                        // nothing drawn, nothing lost
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf(c.entry, 2, Edition::Basic), c.message) << testing::PrintToString(c.entry);
}

TEST(Caption, TitleValueAndDescriptionPerTarget) {
    struct Case { std::string box; bool includeValue; Edition edition; std::string screen, page; };
    const Case cases[] = {
        {"Box", true, Edition::FullAscii, "Box : A1 red", "Box : A1 red"},
        {"Box", false, Edition::FullAscii, "Box :  red", "Box : red"},
        {"", false, Edition::FullAscii, " red", "red"},
        {"", true, Edition::FullAscii, "A1 red", "A1 red"},
        {"  ", false, Edition::FullAscii, "   :  red", "   : red"},
    };
    for (const Case& c : cases) {
        const CaptionSettings settings{MakeTitle(c.box), c.includeValue, c.edition};
        EXPECT_EQ(CaptionText("A1", "red", ScreenTarget, settings), c.screen);
        EXPECT_EQ(CaptionText("A1", "red", PageTarget, settings), c.page);
    }
    const CaptionSettings basic{"", true, Edition::Basic};
    EXPECT_EQ(CaptionText(" a1", "red x", PageTarget, basic), " A1 red x");
}
