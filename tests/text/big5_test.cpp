#include "text/big5.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "text/app_error.h"

TEST(Big5Text, RoundTripsChineseAndAscii) {
    const std::string big5 = Utf8ToBig5("條碼 AB;說明");
    EXPECT_EQ(big5, std::string("\xB1\xF8\xBD\x58 AB;\xBB\xA1\xA9\xFA"));
    EXPECT_EQ(Big5ToUtf8(big5), "條碼 AB;說明");
}

TEST(Big5Text, UndecodableBytesShowAsReplacementButTheRestSurvives) {
    // 0xFF is no Big5 lead byte; a lead byte at the very end has no trail.
    EXPECT_EQ(Big5ToUtf8("A\xFF" "B\xA4"), "A\xEF\xBF\xBD" "B\xEF\xBF\xBD");
    EXPECT_EQ(Big5ToUtf8(std::string("\xA4\x40\xFF" "C")), "一\xEF\xBF\xBD" "C");
}

TEST(Big5Text, RefusesACharacterBig5CannotHoldAndNamesIt) {
    try {
        Utf8ToBig5("AB😀");
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_NE(Big5ToUtf8(e.message()).find("U+1F600"), std::string::npos) << Big5ToUtf8(e.message());
    }
}

TEST(Big5Text, DoubleByteCharacterRanges) {
    struct Case { std::string text; bool expected; };
    const Case cases[] = {
        {"\xA4\x40", true}, {"\xA4\x7F", false}, {"\x80\x40", false}, {"\xFF\xA1", false},
        {"\xA4", false},    {"", false},         {"\x81\xFE", true},  {"\xFE\xA1", true},
        {"\xA4\xA0", false}, {"AB", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDoubleByteChar(c.text), c.expected) << testing::PrintToString(c.text);
}

TEST(Big5Text, LastCharacterStartSkipsWholeDoubleByteCharacters) {
    EXPECT_EQ(LastCharacterStart("AB"), 1u);
    EXPECT_EQ(LastCharacterStart(Big5("長")), 0u);
    EXPECT_EQ(LastCharacterStart("A" + Big5("長")), 1u);
    // A trail byte that is itself a lead-range byte must not start a character.
    EXPECT_EQ(LastCharacterStart(std::string("\xA4\xA4\xA4\xA4")), 2u);
}

TEST(Big5Text, WellFormedUtf8) {
    struct Case { std::string text; bool valid; };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"條碼", true},
        {"😀", true},                            // four bytes
        {"\xA4\xA4", false},                     // Big5 bytes
        {"\xC3", false},                         // cut short
        {"\xE6\xA2", false},                     // cut short
        {"\xC0\xAF", false},                     // overlong '/'
        {"\xE0\x80\xAF", false},                 // overlong '/'
        {"\xED\xA0\x80", false},                 // a surrogate
        {"\xF4\x90\x80\x80", false},             // past U+10FFFF
        {"\xF4\x8F\xBF\xBF", true},              // U+10FFFF itself
        {"A\x80", false},                        // a stray continuation byte
        {std::string("A\0B", 3), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(Big5Text, LossyConversionReplacesOnlyWhatBig5CannotHold) {
    struct Case { std::string utf8; std::string big5; };
    const Case cases[] = {
        {"/tmp/不存在.txt", "/tmp/" + Big5("不存在") + ".txt"},
        {"/tmp/😀.pdf", "/tmp/?.pdf"},
        {"a😀b😀", "a?b?"},
        {"x\xFF\xFEy", "x??y"},                // bytes that are no UTF-8
        {"\xE6\xA2", "?"},                     // a character cut short: one mark, not a lost rest
        {"z\xE6\xA2", "z?"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToBig5Lossy(c.utf8), c.big5) << testing::PrintToString(c.utf8);
}

TEST(Big5Text, CharacterPrefixNeverSplitsADoubleByteCharacter) {
    struct Case { std::string text; std::size_t maxBytes; std::string expected; };
    const Case cases[] = {
        {"ABCD", 2, "AB"},
        {"AB", 5, "AB"},
        {"\xA4\x40\xA4\x40", 3, "\xA4\x40"},
        {"A\xA4\x40", 2, "A"},
        {"A\xA4\x40", 3, "A\xA4\x40"},
        // A trail byte in the lead range belongs to the character before it.
        {"\xA4\xA4\xA4\xA4", 3, "\xA4\xA4"},
        // A lead byte with no valid trail is a character of its own.
        {"\xA4" "A\xA4\x40", 2, "\xA4" "A"},
        {"\xB1\xF8", 1, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterPrefix(c.text, c.maxBytes), c.expected)
            << testing::PrintToString(c.text) << " at most " << c.maxBytes;
}

TEST(Big5Text, OwnTextsAreConvertedByWhatTheySayNotWhereTheyLie) {
    // One buffer holding two texts in turn: a cache by address would give the first
    // text's conversion for the second.
    char buffer[16] = "條碼";
    const std::string first = Big5(buffer);
    std::snprintf(buffer, sizeof buffer, "%s", "說明");
    EXPECT_EQ(Big5(buffer), Utf8ToBig5("說明"));
    EXPECT_EQ(first, Utf8ToBig5("條碼"));
}
