#include "preview/printer_client.h"

#include <gtest/gtest.h>

#include <QImage>

#include "page/page_document.h"
#include "support/page_fixture.h"

TEST(PageArea, ShowsThePageAtFourPixelsAMillimetreWithAStripBeyondIt) {
    QWidget window;
    window.resize(900, 1300);
    TPrinterClient area(&window, 30, 30, 200, 287, 4);
    EXPECT_EQ(area.geometry(), QRect(30, 30, 805, 1153));

    // A 10 x 10 mm square 20 mm in and 30 mm down; at 254 dpi one pixel is 0.1 mm.
    PageDocument doc(MakeGeometry(254, QPageLayout(QPageSize(QSizeF(200, 287), QPageSize::Millimeter),
                                                    QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter)));
    doc.sd_FillRect(200, 300, 300, 400, 0);
    doc.ClosePage();
    area.ShowPicture(doc.FPages.back(), 254);
    const QImage image = area.grab().toImage();
    auto gray = [&](int x, int y) { return qGray(image.pixel(x, y)); };
    EXPECT_LT(gray(82, 122), 60);    // inside the square: 80..119 x 120..159
    EXPECT_LT(gray(117, 157), 60);
    EXPECT_GT(gray(77, 130), 200);   // left of it
    EXPECT_GT(gray(100, 163), 200);  // under it
    EXPECT_GT(gray(799, 1147), 200); // the page is white to its last pixel
}
