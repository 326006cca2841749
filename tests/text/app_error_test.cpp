/*
 * Checks which messages ErrorDisplayText closes with a full stop, judged by their last character.
 */
#include "text/app_error.h"

#include <gtest/gtest.h>

#include "text/big5.h"

TEST(ErrorDisplayText, AddsAFullStopOnlyAfterACharacterSortingAfterIt) {
    struct Case { std::string message; std::string shown; };
    // A % (0x25) sorts before the full stop (0x2E) and gets none; ] (0x5D) sorts after it and
    // does.
    const Case cases[] = {
        {Big5("第3筆資料過長"), Big5("第3筆資料過長") + "."},
        {Big5("第1筆資料含有控制字元[*]"), Big5("第1筆資料含有控制字元[*]") + "."},
        {Big5("有效字元:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"),
         Big5("有效字元:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%")},
        {"Done.", "Done."},
        {"Division by zero", "Division by zero."},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorDisplayText(c.message), c.shown) << Big5ToUtf8(c.message);
}
