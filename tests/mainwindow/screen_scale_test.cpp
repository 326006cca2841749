// The main window at QT_SCALE_FACTOR=2: the on-screen barcode is drawn at the screen's
// pixels, its bars on whole pixels of the window and its caption as sharp as they are.
#include <QPixmap>
#include <QScreen>

#include "mainwindow/window_fixture.h"

TEST_F(WindowTest, TheBarcodeAndItsCaptionAreDrawnAtTheScreensPixels) {
    ASSERT_EQ(form->devicePixelRatioF(), 2.0) << "runs at QT_SCALE_FACTOR=2";
    Add("A$B;dollar l1");
    const QSize logical = form->ImBarCode->size();
    EXPECT_EQ(Picture().devicePixelRatio(), 2.0);
    EXPECT_EQ(Picture().deviceIndependentSize().toSize(), logical);

    // What the screen shows: the widget as it paints itself, in device pixels.
    const QImage shown = form->ImBarCode->grab().toImage();
    ASSERT_EQ(shown.size(), logical * 2);
    EXPECT_EQ(DecodeImage(shown), "A$B");
    const int barsTop = 2 * form->FMarginY, barsHeight = 2 * form->FBarHeightPx;
    const EdgeSharpness bars = MeasureEdges(shown, QRect(0, barsTop, shown.width(), barsHeight));
    EXPECT_EQ(bars.grayRun, 0);
    EXPECT_EQ(bars.finerThanTwo, 0);  // every bar and space on whole pixels of the window

    const QRect captionArea(0, barsTop + barsHeight, shown.width(), shown.height() - barsTop - barsHeight);
    const EdgeSharpness caption = MeasureEdges(shown, captionArea);
    ASSERT_GT(caption.inkedBlocks, 100);
    EXPECT_LT(caption.grayRun, 1.6);      // a device pixel across each edge, not two
    EXPECT_GT(caption.finerThanTwo, 0.3);  // detail finer than the window's pixel
}
