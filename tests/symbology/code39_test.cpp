#include "symbology/code39.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "support/full_ascii_reader.h"
#include "support/gray_image.h"
#include "support/zbar_decode.h"
#include "symbology/code39_tables.h"

TEST(Code39Tables, EveryPatternHasThreeWideOfNine) {
    ASSERT_EQ(Code39Alphabet.size(), 44u);
    ASSERT_EQ(Code39Patterns.size(), 44u * 9);
    for (std::size_t row = 0; row < 44; ++row) {
        const std::string_view pattern = Code39Patterns.substr(row * 9, 9);
        EXPECT_EQ(std::count(pattern.begin(), pattern.end(), 'W'), 3) << Code39Alphabet[row];
        EXPECT_EQ(std::count(pattern.begin(), pattern.end(), 'N'), 6) << Code39Alphabet[row];
    }
    EXPECT_EQ(ElementPattern('0'), "NNNWWNWNN");
    EXPECT_EQ(ElementPattern('1'), "WNNWNNNNW");
    EXPECT_EQ(ElementPattern('*'), "NWNNWNWNN");
}

TEST(Code39Tables, NoPatternOutsideTheAlphabet) {
    for (const char c : {'\0', '\x01', 'a', '_', ';', '\xA4'})
        EXPECT_THROW(ElementPattern(c), std::logic_error) << int(c);
}

TEST(EnCode39, ExpandsThroughTheFullAsciiTable) {
    struct Case { std::string value; std::string expansion; };
    const Case cases[] = {
        {"abc", "+A+B+C"},      {"A$B", "A$B"},      {"50%", "50%"},   {"A+B", "A+B"},
        {"1/2", "1/2"},         {"a-b.c", "+A-+B.+C"}, {"[x]", "%K+X%M"}, {"A\tB", "A$IB"},
        {"", ""},               {std::string(1, '\0'), "%U"}, {"@`\x7f", "%V%W%T"}, {"!:;", "/A/Z%F"},
        // Bytes of 128 and up expand to nothing; a trail byte below 128 expands as itself.
        {"\xA4\xA4\xA4\xA5", ""}, {"\xA5\x5C", "%L"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnCode39(c.value), c.expansion) << testing::PrintToString(c.value);
}

TEST(DeCode39, ReadsPairsBackAsAFullAsciiScannerDoes) {
    struct Case { std::string symbols; std::string text; };
    const Case cases[] = {
        {"+A+B+C", "abc"}, {"A$IB", "A\tB"}, {"%U", std::string(1, '\0')}, {"%V%W%T", "@`\x7f"},
        {"50%", "50%"},    {"1/2", "1/2"},    {"+", "+"},                     {"", ""},
        // The expansion leaves $ % / + as themselves, so one followed by a letter reads as a pair.
        {"A+B", "Ab"},     {"A$B", "A\x02"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeCode39(c.symbols), c.text) << c.symbols;
    for (int code = 0; code < 128; ++code) {
        const std::string value(1, static_cast<char>(code));
        EXPECT_EQ(DeCode39(EnCode39(value)), value) << code;
    }
}

TEST(EncodeValue, TrimsAndExpandsInFullAsciiUpperCasesUntrimmedInBasic) {
    struct Case { std::string value; Edition edition; std::string symbols; };
    const Case cases[] = {
        {"abc", Edition::FullAscii, "*+A+B+C*"},
        {" AB ", Edition::FullAscii, "*AB*"},
        {"\tAB\x01", Edition::FullAscii, "*AB*"},
        {"\xA4\xA4\xA4\xA5", Edition::FullAscii, "**"},
        {" AB ", Edition::Basic, "* AB *"},
        {"abc-1", Edition::Basic, "*ABC-1*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeValue(c.value, c.edition), c.symbols) << testing::PrintToString(c.value);
}

// The independent referee: a real decoder must read the drawn walk back.
TEST(Code39Referee, EveryAsciiCharacterDecodesToItsSymbolsInBothEditions) {
    for (int code = 1; code < 128; ++code) {
        const std::string value(1, static_cast<char>(code));
        const std::string symbols = EncodeValue("X" + value + "Y", Edition::FullAscii);
        const GrayImage image = RenderSymbol(symbols, 2, 6);
        const auto found = DecodeCode39(image.pixels.data(), image.width, image.height);
        ASSERT_EQ(found.size(), 1u) << "code " << code;
        EXPECT_EQ(found[0], symbols.substr(1, symbols.size() - 2)) << "code " << code;
    }
    for (const char c : Code39Alphabet) {
        if (c == '*') continue;
        const std::string symbols = EncodeValue(std::string("A") + c + "Z", Edition::Basic);
        const GrayImage image = RenderSymbol(symbols, 2, 5);
        const auto found = DecodeCode39(image.pixels.data(), image.width, image.height);
        ASSERT_EQ(found.size(), 1u) << c;
        EXPECT_EQ(found[0], symbols.substr(1, symbols.size() - 2));
    }
}

// The full-ASCII table checked against another decoder's: every code drawn from the table
// as the page draws it and read back by a scanner set to full ASCII, which pairs the
// symbols itself. A row swapped or mistyped in the table reads as another character.
TEST(Code39Referee, EveryAsciiCodeReadsBackAsItselfThroughAFullAsciiScanner) {
    for (int code = 0; code < 128; ++code) {
        // Inside the value, so nothing is trimmed; between digits, which pair with nothing.
        std::string value = "01";
        value.insert(1, 1, static_cast<char>(code));
        const std::string symbols = EncodeValue(value, Edition::FullAscii);
        const GrayImage image = RenderSymbol(symbols, 2, 6);
        if (std::string_view("$%+/").find(static_cast<char>(code)) != std::string_view::npos) {
            // These four stand for themselves: a full-ASCII scanner refuses each alone, and
            // read as they are they are the value.
            EXPECT_EQ(ReadFullAscii(image), std::nullopt) << "code " << code;
            EXPECT_EQ(DecodeCode39(image.pixels.data(), image.width, image.height),
                      std::vector<std::string>{value}) << "code " << code;
            continue;
        }
        EXPECT_EQ(ReadFullAscii(image), value) << "code " << code << ", drawn as " << symbols;
    }
}
