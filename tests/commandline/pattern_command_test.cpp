#include <gtest/gtest.h>

#include "support/labels_run.h"

TEST(PatternCommand, PrintsSymbolStringAndElementsPerCharacter) {
    const Outcome run = Labels({"--pattern", "a1"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "*+A1*\nNWNNWNWNN NWNNNWNWN WNNNNWNNW WNNWNNNNW NWNNWNWNN\n");
    const Outcome basic = Labels({"--pattern", "--basic", "a1;note"});
    EXPECT_EQ(basic.code, 0);
    EXPECT_EQ(basic.out, "*A1*\nNWNNWNWNN WNNNNWNNW WNNWNNNNW NWNNWNWNN\n");
    // A1's check character: 10 + 1 = 11, B.
    const Outcome checked = Labels({"--pattern", "--basic", "--check-character", "A1"});
    EXPECT_EQ(checked.code, 0);
    EXPECT_EQ(checked.out, "*A1B*\nNWNNWNWNN WNNNNWNNW WNNWNNNNW NNWNNWNNW NWNNWNWNN\n");
}

TEST(PatternCommand, RefusalsGoToStderrWithExitOne) {
    struct Case { std::vector<std::string> args; std::string err; };
    const Case cases[] = {
        {{"--pattern", "ABCDEFGHIJK"}, "第1筆資料過長.\n"},
        {{"--pattern", "--max-chars", "12", "ABCDEFGHIJK"}, ""},
        {{"--pattern", "--basic", "A*B"}, "第1筆資料含有控制字元[*].\n"},
        {{"--pattern", "--basic", "A_B"}, "第1筆資料含有無效字元[_]\n有效字元:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%\n"},
        {{"--pattern", "條碼😀"}, "字元 U+1F600 無法以 Big5 表示.\n"},
    };
    for (const Case& c : cases) {
        const Outcome run = Labels(c.args);
        EXPECT_EQ(run.code, c.err.empty() ? 0 : 1) << c.args.back();
        EXPECT_EQ(run.err, c.err) << c.args.back();
    }
}

TEST(PatternCommand, BadUsageExitsTwo) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--pattern"}, {"--pattern", "--max-chars", "23", "A"}, {"--pattern", "--bogus", "A"}, {"A"}}) {
        const Outcome run = Labels(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_FALSE(run.err.empty());
    }
}
