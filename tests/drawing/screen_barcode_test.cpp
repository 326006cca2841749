#include "drawing/screen_barcode.h"

#include <gtest/gtest.h>

#include "support/image_probe.h"

namespace {

constexpr QSize kDesignImage(226, 54);

QImage Draw(std::string_view entry, int ppi, bool showCaption = true, bool includeValue = true,
            Edition edition = Edition::FullAscii, QSize size = kDesignImage) {
    QImage bitmap = NewWhiteBitmap(size);
    PaintScreenBarcode(bitmap, entry, ScreenSizesFor(ppi), {showCaption, {"", includeValue, edition}, 8});
    return bitmap;
}

}  // namespace

TEST(ScreenSizes, FollowTheResolutionTruncated) {
    struct Case { int ppi, narrow, wide, bar, gap, captionTop; };
    const Case cases[] = {
        {72, 1, 3, 21, 2, 28}, {96, 1, 4, 28, 3, 36}, {120, 1, 5, 36, 4, 45}, {144, 2, 6, 43, 5, 53},
    };
    for (const Case& c : cases) {
        const ScreenSizes s = ScreenSizesFor(c.ppi);
        EXPECT_EQ(s.narrowWidth, c.narrow) << c.ppi;
        EXPECT_EQ(s.wideWidth, c.wide) << c.ppi;
        EXPECT_EQ(s.barHeight, c.bar) << c.ppi;
        EXPECT_EQ(s.captionGap, c.gap) << c.ppi;
        EXPECT_EQ(s.CaptionTop(), c.captionTop) << c.ppi;
        EXPECT_EQ(s.marginX, 5);
        EXPECT_EQ(s.marginY, 5);
    }
}

TEST(ScreenBarcode, BarsOfTheExampleEntryAt96) {
    const QImage image = Draw("ABC;box 1", 96);
    // Start character NWNNWNWNN from column 5 with narrow 1 and wide 4; the stop
    // character ends at column 98.
    const std::string runs = DarkRuns(image, 5);
    EXPECT_EQ(runs.substr(0, 28), "5-5,10-10,12-15,17-20,22-22,");
    EXPECT_EQ(LastDarkColumn(image, 5), 98);
    for (int y : {5, 20, 32})
        EXPECT_EQ(DarkRuns(image, y), runs) << "row " << y;
    EXPECT_FALSE(AnyDarkInRows(image, 0, 4));
    EXPECT_FALSE(AnyDarkInRows(image, 33, 35));  // between the bars and the caption
    EXPECT_TRUE(AnyDarkInRows(image, 36, 53));   // the caption
    for (int y = 36; y < image.height(); ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_FALSE(IsDark(image, x, y)) << "caption left of the margin at " << x << "," << y;
}

TEST(ScreenBarcode, CaptionFollowsItsSettings) {
    const QImage withValue = Draw("ABC;box 1", 96, true, true);
    const QImage withoutValue = Draw("ABC;box 1", 96, true, false);
    const QImage none = Draw("ABC;box 1", 96, false, true);
    EXPECT_NE(withValue, withoutValue);
    EXPECT_TRUE(AnyDarkInRows(withoutValue, 36, 53));
    EXPECT_FALSE(AnyDarkInRows(none, 33, 53));
    EXPECT_EQ(DarkRuns(none, 5), DarkRuns(withValue, 5));
}

TEST(ScreenBarcode, BlankValueDrawsNothing) {
    for (const char* entry : {" ;note", "", ";only a description", "\t \x01"}) {
        const QImage image = Draw(entry, 96);
        EXPECT_FALSE(AnyDarkInRows(image, 0, image.height() - 1)) << entry;
    }
}

TEST(ScreenBarcode, WideSymbolIsCutAtTheRightEdge) {
    // Eleven symbol characters end at column 212 and show whole; twelve run off.
    const QImage whole = Draw("ABCDEFGHI", 96);
    EXPECT_EQ(LastDarkColumn(whole, 10), 212);
    EXPECT_EQ(DecodeImage(whole), "ABCDEFGHI");
    const QImage cut = Draw("ABCDEFGHIJ", 96);
    EXPECT_GE(LastDarkColumn(cut, 10), 220);  // the twelfth character runs to the edge
    EXPECT_EQ(DecodeImage(cut), "");
}

TEST(ScreenBarcode, RefereeReadsBothEditionsAtBothResolutions) {
    // The referee reads symbol characters; full-ASCII pairs stay pairs.
    struct Case { Edition edition; const char* entry; const char* read; };
    const Case cases[] = {
        {Edition::FullAscii, "abc-1;box", "+A+B+C-1"},
        {Edition::FullAscii, "  A1 $;x", "A1 $"},
        {Edition::Basic, "abc-1;box", "ABC-1"},
        {Edition::Basic, "A1 $/+%", "A1 $/+%"},
    };
    for (int ppi : {96, 120})
        for (const Case& c : cases)
            EXPECT_EQ(DecodeImage(Draw(c.entry, ppi, true, true, c.edition)), c.read)
                << c.entry << " at " << ppi;
}

TEST(ScreenBarcode, EmptyBitmapIsLeftAlone) {
    QImage bitmap = NewWhiteBitmap(QSize(0, 0));
    PaintScreenBarcode(bitmap, "ABC", ScreenSizesFor(96), {true, {"", true, Edition::FullAscii}, 8});
    EXPECT_TRUE(bitmap.isNull());
}

TEST(ScreenBarcode, AtTwiceTheScreensPixelsTheBarsDoubleAndTheCaptionIsDrawnAtThatResolution) {
    const std::string_view entry = "A$B;dollar l1";
    const ScreenSizes sizes = ScreenSizesFor(96);
    const ScreenCaption caption{true, {"", true, Edition::FullAscii}, 8};
    QImage once = NewWhiteBitmap(kDesignImage);
    PaintScreenBarcode(once, entry, sizes, caption);
    QImage twice = NewWhiteBitmap(kDesignImage, 2);
    PaintScreenBarcode(twice, entry, sizes, caption);
    ASSERT_EQ(twice.size(), kDesignImage * 2);
    EXPECT_EQ(twice.deviceIndependentSize().toSize(), kDesignImage);

    // Bars: the same whole pixels, each now two device pixels each way, with no gray.
    const int barsBottom = sizes.marginY + sizes.barHeight - 1;
    for (int y = sizes.marginY; y <= barsBottom; ++y)
        for (int x = 0; x < kDesignImage.width(); ++x)
            for (int dy : {0, 1})
                for (int dx : {0, 1})
                    ASSERT_EQ(IsDark(twice, 2 * x + dx, 2 * y + dy), IsDark(once, x, y)) << x << "," << y;
    const EdgeSharpness bars = MeasureEdges(twice, QRect(0, 2 * sizes.marginY, twice.width(), 2 * sizes.barHeight));
    EXPECT_EQ(bars.grayRun, 0);

    // Caption: its edges a device pixel wide, as drawn at that resolution; the picture
    // of one pixel a point enlarged has edges twice as wide and nothing finer than two.
    const QRect captionArea(0, 2 * sizes.CaptionTop(), twice.width(), twice.height() - 2 * sizes.CaptionTop());
    const EdgeSharpness sharp = MeasureEdges(twice, captionArea);
    const EdgeSharpness enlarged = MeasureEdges(once.scaled(once.size() * 2), captionArea);
    ASSERT_GT(sharp.inkedBlocks, 100);
    EXPECT_LT(sharp.grayRun, 1.6);
    EXPECT_GT(sharp.finerThanTwo, 0.3);
    EXPECT_GE(enlarged.grayRun, 2.0);
    EXPECT_EQ(enlarged.finerThanTwo, 0);
}
