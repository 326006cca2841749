#include "printing/printer.h"

#include <gtest/gtest.h>

#include <QPrinter>

TEST(PrinterLike, KeepsPaperAndOrientationButNoRangeOrCopies) {
    auto chosen = NewPdfPrinter(QPageSize(QPageSize::A5));
    chosen->setPageOrientation(QPageLayout::Landscape);
    chosen->setFromTo(2, 3);
    chosen->setCopyCount(3);
    const auto fresh = PrinterLike(*chosen);
    EXPECT_EQ(fresh->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(fresh->pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(fresh->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(fresh->printRange(), QPrinter::AllPages);
    EXPECT_EQ(fresh->fromPage(), 0);
    EXPECT_EQ(fresh->copyCount(), 1);
    // Landscape A5 less the PDF printer's margins.
    const PrinterGeometry geometry = GeometryOf(*fresh);
    EXPECT_EQ(geometry.horzSizeMM, 210 - 7);
    EXPECT_EQ(geometry.vertSizeMM, 148 - 8);
}
