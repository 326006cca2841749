#include "stock/stock_length.h"

#include <gtest/gtest.h>

TEST(StockLength, EveryUnitAndABareNumberInPoints) {
    struct Case { const char* text; std::optional<double> micrometres; };
    const Case cases[] = {
        {"1in", 25400},       {"72pt", 25400},      {"72", 25400},           {"25.4mm", 25400},
        {"2.54cm", 25400},    {"6pc", 25400},       {"181.4", 181.4 * 25400 / 72},
        {"0.15625in", 3968.75}, {" 10 mm ", 10000}, {"1.5e1mm", 15000},      {".5in", 12700},
        {"1IN", 25400},       {"0", 0},             {"-3mm", -3000},         {"5.", 5 * 25400.0 / 72},
        {"in", std::nullopt}, {"", std::nullopt},   {"10px", std::nullopt},  {"1,5mm", std::nullopt},
        {"mm10", std::nullopt}, {"1 2mm", std::nullopt}, {"1e400in", std::nullopt}, {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> length = ParseLength(c.text);
        ASSERT_EQ(length.has_value(), c.micrometres.has_value()) << '"' << c.text << '"';
        if (length) {
            EXPECT_NEAR(*length, *c.micrometres, 1e-6) << '"' << c.text << '"';
        }
    }
}

TEST(StockLength, RoundedToTheMicrometreAndShownInMillimetres) {
    EXPECT_EQ(Rounded(3968.75), 3969);
    EXPECT_EQ(Rounded(21198.4), 21198);
    EXPECT_EQ(Rounded(-0.4), 0);

    struct Case { Micrometres length; const char* text; };
    const Case cases[] = {{63500, "63.5"}, {210000, "210"}, {38100, "38.1"}, {7479, "7.48"},
                          {66670, "66.67"}, {0, "0"}, {4, "0"}, {1, "0"}};
    for (const Case& c : cases) EXPECT_EQ(FormatMillimetres(c.length), c.text) << c.length;
}
