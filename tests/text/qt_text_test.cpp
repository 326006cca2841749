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
    const std::string cases[] = {
        "",
        "LOT-000042 ;/$%+",
        Big5("庫存品項") + "12",
        "A" + Big5("中文") + "B" + Big5("中"),
        std::string("\x80", 1),               // starts no character
        std::string("A\xA4", 2),              // a lead byte at the end
        std::string("\xA4\x20\xA4\xA4", 4),   // a lead byte before a byte no pair ends with
        std::string("\xFA\x40\xA4\xA4", 4),   // the user-defined area
        std::string("\xC8\x7E", 2),           // a pair Big5 leaves unassigned
        std::string("\xFF\xFF", 2),
        std::string("x\0y", 3),
    };
    for (const std::string& big5 : cases) {
        // Twice: the second time each character comes from what the first remembered.
        EXPECT_EQ(ToQString(big5), ConvertedWhole(big5)) << Big5ToUtf8(big5);
        EXPECT_EQ(ToQString(big5), ConvertedWhole(big5)) << Big5ToUtf8(big5);
    }
}
