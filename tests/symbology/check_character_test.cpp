// Code 39's optional modulo-43 check character.
#include <gtest/gtest.h>

#include "symbology/code39.h"
#include "symbology/scanned_value.h"

TEST(CheckCharacter, IsTheSumOfTheDataCharactersValuesModulo43) {
    struct Case {
        const char* value;
        Edition edition;
        const char* symbols;
    };
    const Case cases[] = {
        // C12 O24 D13 E14 3 9: 75, less 43 is 32, W.
        {"CODE39", Edition::Basic, "*CODE39W*"},
        {"0", Edition::Basic, "*00*"},
        {"ABC", Edition::Basic, "*ABCX*"},       // 10 + 11 + 12 = 33
        {"%", Edition::Basic, "*%%*"},           // 42, the last value
        {"A+B", Edition::Basic, "*A+BJ*"},       // 10 + 41 + 11 = 62: 19
        {"Z-. $/+%", Edition::Basic, "*Z-. $/+%7*"},  // 35+36+37+38+39+40+41+42 = 308: 7 x 43 + 7
        // Full ASCII: over the expanded pairs, +A +B +C and 1: 41+10+41+11+41+12+1 = 157: 28.
        {"abc1", Edition::FullAscii, "*+A+B+C1S*"},
        // Nothing to check: no check character, which would read as data.
        {"\xa4\xa4", Edition::FullAscii, "**"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeValue(c.value, c.edition, CheckCharacter::Modulo43), c.symbols) << c.value;
        // Off, the same symbol string without it.
        const std::string with = c.symbols;
        EXPECT_EQ(EncodeValue(c.value, c.edition), with.size() > 2 ? with.substr(0, with.size() - 2) + "*" : with)
            << c.value;
    }
}

TEST(CheckCharacter, TheValueCarriedLeavesItOutAndTheCaptionCanShowIt) {
    const std::string symbols = EncodeValue("code39", Edition::Basic, CheckCharacter::Modulo43);
    const ScannedValue scanned = ScanValue("code39", symbols, Edition::Basic, CheckCharacter::Modulo43);
    EXPECT_EQ(scanned.carried, "CODE39");
    EXPECT_TRUE(scanned.CarriesValue());
    EXPECT_EQ(ValueWithCheck("code39", symbols), "code39W");
    EXPECT_EQ(ValueWithCheck("\xa4\xa4", EncodeValue("\xa4\xa4", Edition::FullAscii, CheckCharacter::Modulo43)),
              "\xa4\xa4");
}
