// The alignment page: read back from its dots, every outline on its label's edge.
#include "layout/alignment_page.h"

#include <gtest/gtest.h>

#include "layout/stock_pages.h"
#include "page/page_document.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/image_probe.h"
#include "support/page_fixture.h"
#include "support/stock_table.h"
#include "printing/stock_paper.h"
#include "support/template_database.h"

namespace {

bool AllDark(const QImage& image, const QRect& dots) {
    for (int y = dots.top(); y <= dots.bottom(); ++y)
        for (int x = dots.left(); x <= dots.right(); ++x)
            if (!IsDark(image, x, y)) return false;
    return true;
}

}  // namespace

TEST(AlignmentPage, EachOutlineLiesOnItsLabelsEdgeWithACrossAtItsCentreMovedByTheOffset) {
    const StockCatalogue catalogue(StockFolders());
    if (catalogue.Search("Avery L7160").empty()) return MissingTemplates("Avery L7160");
    struct Case {
        const char* product;
        int dpi;
        PrinterOffset offset;
        QPoint dots;
    };
    const Case cases[] = {
        {"Avery L7160", 300, {}, {}},            // rows that touch
        {"Avery L7651", 203, {}, {}},            // gaps both ways
        {"Avery L7160", 300, {1300, -700}, {15, -8}},
        {"Dymo 99012", 600, {}, {}},             // the label is the page
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.product) + " at " + std::to_string(c.dpi) + " dpi";
        const LabelStock& stock = catalogue.Stock(c.product);
        PageDocument document(StockPaperGeometry(stock, c.dpi));
        const AlignmentPage source(document, stock, c.offset);
        ASSERT_EQ(source.PageCount(), 1);
        PageDocument scratch(document.Printer());
        const QImage image = RenderPage(source.Page(1, scratch), c.dpi);

        std::vector<bool> onLabel(static_cast<std::size_t>(image.width()) * image.height(), false);
        for (const LabelArea& area : LabelAreas(LaidOut(stock), c.dpi)) {
            const QRect label = area.Rect().translated(c.dots) & image.rect();
            for (int y = label.top(); y <= label.bottom(); ++y)
                for (int x = label.left(); x <= label.right(); ++x)
                    onLabel[static_cast<std::size_t>(y) * image.width() + x] = true;
            // Its edge rows and columns, whole; its centre; and clear paper between.
            EXPECT_TRUE(AllDark(image, QRect(label.left(), label.top(), label.width(), 1))) << what;
            EXPECT_TRUE(AllDark(image, QRect(label.left(), label.bottom(), label.width(), 1))) << what;
            EXPECT_TRUE(AllDark(image, QRect(label.left(), label.top(), 1, label.height()))) << what;
            EXPECT_TRUE(AllDark(image, QRect(label.right(), label.top(), 1, label.height()))) << what;
            EXPECT_TRUE(IsDark(image, label.center().x(), label.center().y())) << what;
            EXPECT_FALSE(IsDark(image, label.left() + label.width() / 4, label.top() + label.height() / 4)) << what;
        }
        int stray = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (IsDark(image, x, y) && !onLabel[static_cast<std::size_t>(y) * image.width() + x]) ++stray;
        EXPECT_EQ(stray, 0) << what << ": dark dots off the labels";
    }
}
