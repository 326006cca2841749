#include "symbology/list_encoding.h"

#include <gtest/gtest.h>

#include "text/app_error.h"
#include "text/big5.h"

using Lines = std::vector<std::string>;

TEST(ListEncoding, GuessedFromTheBytes) {
    struct Case { std::string bytes; ListEncoding guess; };
    const Case cases[] = {
        {"A-1;螺絲\r\nB-2\r\n", ListEncoding::Utf8},
        {Utf8ToBig5("A-1;螺絲\r\nB-2\r\n"), ListEncoding::Big5},
        {"A-1;plain\nB-2\n", ListEncoding::Big5},           // ASCII stays as it is read today
        {"\xEF\xBB\xBF" "A-1\n", ListEncoding::Utf8},       // the mark alone decides
        {"", ListEncoding::Big5},
        {"A;\xE8\x9E\xBA\nB;\xA4\xA4\n", ListEncoding::Big5},  // one Big5 pair spoils UTF-8
        {std::string("A\n\0\xA4\xA4", 5), ListEncoding::Big5},  // past the NUL is no part of the list
        {std::string("A;螺\n\0\xA4\xA4", 7), ListEncoding::Utf8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuessListEncoding(c.bytes), c.guess) << testing::PrintToString(c.bytes);
}

TEST(ListEncoding, AUtf8ListAndItsBig5TwinGiveTheSameEntries) {
    const std::string utf8 = "Z-9;最後\r\nb-2;小寫\r\n ;空白\r\nA-1;螺絲 M3×8\r\n\r\n";
    const Lines expected = {Utf8ToBig5("Z-9;最後"), Utf8ToBig5("b-2;小寫"), Utf8ToBig5(" ;空白"),
                            Utf8ToBig5("A-1;螺絲 M3×8"), ""};
    EXPECT_EQ(DecodeEntryList(utf8, ListEncoding::Auto), expected);
    EXPECT_EQ(DecodeEntryList("\xEF\xBB\xBF" + utf8, ListEncoding::Auto), expected);
    EXPECT_EQ(DecodeEntryList(Utf8ToBig5(utf8), ListEncoding::Auto), expected);
    EXPECT_EQ(DecodeEntryList(Utf8ToBig5(utf8), ListEncoding::Big5), expected);
    EXPECT_EQ(DecodeEntryList(utf8, ListEncoding::Utf8), expected);
}

TEST(ListEncoding, Big5BytesStayExactlyAsTheyAre) {
    // Bytes no encoding would make of text, read as Big5: unchanged, even with utf-8 guessable elsewhere.
    const std::string bytes = "A\x01;\x7F\xFF\xA4\n\xC2\xA1;x\n";
    EXPECT_EQ(DecodeEntryList(bytes, ListEncoding::Auto), (Lines{"A\x01;\x7F\xFF\xA4", "\xC2\xA1;x"}));
    // Forced Big5 keeps even what looks like UTF-8.
    EXPECT_EQ(DecodeEntryList("A;螺\n", ListEncoding::Big5), Lines{"A;螺"});
}

TEST(ListEncoding, AUtf8LineBig5CannotHoldStopsTheLoadNamingLineAndCharacter) {
    struct Case { std::string bytes; ListEncoding encoding; std::string message; };
    const Case cases[] = {
        {"A;螺\nB;😀\n", ListEncoding::Auto, "第2行: 字元 U+1F600 無法以 Big5 表示"},
        {"\xEF\xBB\xBF" "A\nB\nC;€\xF0\x9F\x98\x80", ListEncoding::Auto, "第3行: 字元 U+1F600 無法以 Big5 表示"},
        {"A\n\xA4\xA4\n", ListEncoding::Utf8, "第2行不是有效的 UTF-8 文字"},
        {"\xEF\xBB\xBF" "A\nB\xFF\n", ListEncoding::Auto, "第2行不是有效的 UTF-8 文字"},
    };
    for (const Case& c : cases) {
        try {
            DecodeEntryList(c.bytes, c.encoding);
            ADD_FAILURE() << "loaded " << testing::PrintToString(c.bytes);
        } catch (const AppError& e) {
            EXPECT_EQ(Big5ToUtf8(e.message()), c.message);
        }
    }
}
