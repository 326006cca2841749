// Big5 into Qt's text: the characters converted once each give what converting the whole
// text gives, whatever the bytes.
#include <gtest/gtest.h>

#include <string>

#include "text/big5.h"
#include "text/qt_text.h"

namespace {

QString ConvertedWhole(const std::string& big5) {
    const std::string utf8 = Big5ToUtf8(big5);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

TEST(ToQString, IsTheWholeTextsConversionWhateverTheBytes) {
    struct Case {
        std::string big5;
        bool characters;  // read a character at a time
    };
    const Case cases[] = {
        {"", true},
        {"LOT-000042 ;/$%+", true},
        {Big5("庫存品項") + "12", true},
        {"A" + Big5("中文") + "B" + Big5("中"), true},
        {std::string("x\0y", 3), true},
        {std::string("\x80", 1), false},              // starts no character
        {std::string("A\xA4", 2), false},             // a lead byte at the end
        {std::string("\xA4\x20\xA4\xA4", 4), false},  // a lead byte before a byte no pair ends with
        {std::string("\xFF\xFF", 2), false},
        {std::string("\xFA\x40\xA4\xA4", 4), false},  // the user-defined area: as the conversion has it
        {std::string("\xC8\x7E", 2), false},          // a pair Big5 leaves unassigned
    };
    std::u16string characters;
    for (const Case& c : cases) {
        const std::string shown = Big5ToUtf8(c.big5);
        // Twice: the second time each character comes from what the first remembered.
        EXPECT_EQ(ToQString(c.big5), ConvertedWhole(c.big5)) << shown;
        EXPECT_EQ(ToQString(c.big5), ConvertedWhole(c.big5)) << shown;
        const bool read = ToUtf16(c.big5, characters);
        if (c.characters) {
            EXPECT_TRUE(read) << shown;
        }
        if (read) {
            EXPECT_EQ(QString::fromStdU16String(characters), ConvertedWhole(c.big5)) << shown;
        }
    }
}
