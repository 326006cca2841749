#include "length/printer_dots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(PrinterDots, TenthsRoundAsAsked) {
    struct Case {
        std::int64_t tenths;
        int dpi;
        DotRounding rounding;
        int dots;
    };
    const Case cases[] = {
        // 7.6 mm: 60.78 dots at 203 dpi, 89.76 at 300, 179.53 at 600.
        {76, 203, DotRounding::Nearest, 61},
        {76, 300, DotRounding::Nearest, 90},
        {76, 600, DotRounding::Nearest, 180},
        {76, 203, DotRounding::Down, 60},
        {76, 203, DotRounding::Up, 61},
        // 0.3 mm at 300 dpi is 3.54 dots: the nearest is 4, not the 3 truncation gives.
        {3, 300, DotRounding::Nearest, 4},
        // Exactly half a dot: 0.1 mm at 127 dpi; halves go away from zero.
        {1, 127, DotRounding::Nearest, 1},
        {-1, 127, DotRounding::Nearest, -1},
        // Negative lengths round as the positive ones mirrored, floor and ceiling kept.
        {-76, 203, DotRounding::Down, -61},
        {-76, 203, DotRounding::Up, -60},
        {-76, 203, DotRounding::Nearest, -61},
        // Whole dots are exact every way: 25.4 mm at 300 dpi.
        {254, 300, DotRounding::Down, 300},
        {254, 300, DotRounding::Up, 300},
        // A typed bar height beyond any page saturates instead of wrapping negative.
        {2147483600, 300, DotRounding::Nearest, kMax},
        {2147483600, 600, DotRounding::Nearest, kMax},
        {std::numeric_limits<std::int64_t>::max(), 2400, DotRounding::Up, kMax},
        {std::numeric_limits<std::int64_t>::min(), 2400, DotRounding::Down, kMin},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DotsFromTenths(c.tenths, c.dpi, c.rounding), c.dots)
            << c.tenths << " tenths at " << c.dpi << " dpi, rounding " << static_cast<int>(c.rounding);
}

TEST(PrinterDots, EveryUnitMeetsOnTheSameDots) {
    for (const int dpi : {72, 100, 203, 300, 600, 1200, 2400})
        for (const std::int64_t tenths : {1, 3, 76, 2100, 2970}) {
            const int dots = DotsFromTenths(tenths, dpi);
            EXPECT_EQ(DotsFromHundredths(tenths * 10, dpi), dots) << tenths << " at " << dpi;
            EXPECT_EQ(DotsFromMicrometres(tenths * 100, dpi), dots) << tenths << " at " << dpi;
            EXPECT_EQ(DotsFromPoints(static_cast<double>(tenths) * 72 / 254, dpi), dots) << tenths << " at " << dpi;
            // Back within half a dot of where it came from.
            EXPECT_LE(std::abs(MicrometresFromDots(dots, dpi) - tenths * 100), 25'400 / dpi / 2 + 1)
                << tenths << " at " << dpi;
        }
}

TEST(PrinterDots, TheClassicGeometryTruncatesTwice) {
    // 203 dpi: 7 whole pixels a millimetre, so 7.6 mm is 53 pixels, not 61 dots.
    EXPECT_EQ(ClassicPixelsPerMM(203), 7);
    EXPECT_EQ(ClassicPixels(76, ClassicPixelsPerMM(203)), 53);
    EXPECT_EQ(ClassicPixelsPerMM(300), 11);
    EXPECT_EQ(ClassicPixels(76, 11), 83);
    EXPECT_EQ(ClassicPixels(-76, 11), -83);  // toward zero, as div
    EXPECT_EQ(ClassicPixels(std::numeric_limits<std::int64_t>::max(), 11), kMax);
}

TEST(PrinterDots, NoResolutionGivesNoDots) {
    EXPECT_EQ(DotsFromTenths(76, 0), 0);
    EXPECT_EQ(MicrometresFromDots(10, 0), 0);
    EXPECT_EQ(DotsFromPoints(std::numeric_limits<double>::quiet_NaN(), 300), 0);
    EXPECT_EQ(DotsFromPoints(1e300, 300), kMax);
}

}  // namespace

// Lengths as label printers' commands take them: in decimal, no trailing zeros.
TEST(PrinterDots, MillimetresAreWrittenAsTheLabelPrinterTakesThem) {
    struct Case {
        std::int64_t micrometres;
        const char* text;
    };
    for (const Case& c : {Case{50'800, "50.8"}, Case{25'400, "25.4"}, Case{0, "0"}, Case{125, "0.125"},
                          Case{2'000, "2"}, Case{-1'500, "-1.5"}, Case{1, "0.001"}, Case{1'000'010, "1000.01"}})
        EXPECT_EQ(MillimetresText(c.micrometres), c.text) << c.micrometres;
}
