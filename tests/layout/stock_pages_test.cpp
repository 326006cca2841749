// Labels on real products of the template database (glabels-data), drawn at a printer's
// resolution and read back by the zbar referee label by label.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTransform>
#include <cstdlib>
#include <string>
#include <vector>

#include "layout/stock_pages.h"
#include "page/page_document.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/image_probe.h"
#include "page/page_output.h"
#include "support/page_fixture.h"
#include "support/pdf_pages.h"
#include "support/stock_table.h"
#include "support/template_database.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "printing/stock_paper.h"

namespace {

const StockCatalogue& Database() {
    static const StockCatalogue catalogue(StockFolders());
    return catalogue;
}

bool DatabaseInstalled() { return !Database().Search("Avery").empty(); }

LabelSettings Narrow2() {
    LabelSettings settings;
    settings.narrowWidth = 2;
    settings.title = "";
    return settings;
}

bool AnyDarkIn(const QImage& image, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (IsDark(image, x, y)) return true;
    return false;
}

// Every dark dot of the page lies wholly on a label, and none outside: bars, quiet zones
// and captions are never cut by a label's edge.
void ExpectInkOnlyOnLabels(const QImage& image, const std::vector<LabelArea>& areas, const std::string& what) {
    std::vector<bool> allowed(static_cast<std::size_t>(image.width()) * image.height(), false);
    for (const LabelArea& a : areas)
        for (int y = std::max(0, a.top); y < std::min(image.height(), a.bottom); ++y)
            for (int x = std::max(0, a.left); x < std::min(image.width(), a.right); ++x)
                allowed[static_cast<std::size_t>(y) * image.width() + x] = true;
    int stray = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (row[x] < 128 && !allowed[static_cast<std::size_t>(y) * image.width() + x]) ++stray;
    }
    EXPECT_EQ(stray, 0) << what << ": dark dots off every label";
}

// The bars centred across their label to the dot, and the label's ink, bars and caption,
// centred down it to within a millimetre: the caption's cell holds more than its glyphs' ink.
void ExpectCentred(const QImage& image, const LabelMark& mark, const LabelArea& area, int dpi,
                   const std::string& what) {
    const int left = mark.bars.left() - area.left, right = area.right - 1 - mark.bars.right();
    EXPECT_LE(std::abs(left - right), 1) << what << ": bars " << left << " and " << right << " dots from the edges";
    int top = -1, bottom = -1;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (IsDark(image, x, y)) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    const int above = top - area.top, below = area.bottom - 1 - bottom;
    EXPECT_LE(std::abs(above - below), dpi * 10 / 254)
        << what << ": ink " << above << " dots below the top and " << below << " above the bottom";
}

}  // namespace

TEST(StockPages, EveryLabelLiesInsideItsRectangleAndReadsBackCroppedToIt) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    const LabelStock roll = RollLabel();
    for (const StockTableCase& c : StockTable()) {
        const std::string what = std::string(c.product) + " at " + std::to_string(c.dpi) + " dpi";
        const LabelStock& stock = c.product == std::string(kRollLabel) ? roll : Database().Stock(c.product);
        const int perSheet = LabelsPerSheet(stock);
        // A sheet and three more, so the last page is partly used.
        std::vector<std::string> entries;
        for (int i = 0; i < perSheet + 3; ++i) entries.push_back('K' + std::to_string(100 + i) + Big5(";庫"));
        const std::vector<bool> selected(entries.size(), true);

        const PrinterGeometry paper = StockPaperGeometry(stock, c.dpi);
        PageDocument document(paper);
        const StockPages pages(document, stock, entries, selected, Narrow2());
        ASSERT_EQ(pages.PageCount(), (perSheet + 3 + perSheet - 1) / perSheet) << what;
        // And as written to a PDF, read back at the same resolution by another renderer.
        QTemporaryDir folder;
        const std::string pdf = folder.filePath("stock.pdf").toStdString();
        ASSERT_TRUE(WritePdf(pages, paper, pdf, nullptr)) << what;

        const std::vector<LabelArea> areas = LabelAreas(LaidOut(stock), c.dpi);
        PageDocument scratch(paper);
        for (int n = 1; n <= pages.PageCount(); ++n) {
            const PagePicture& page = pages.Page(n, scratch);
            const QImage image = RenderPage(page, c.dpi);
            QImage written = RenderPdfPage(pdf, n, c.dpi);
            // A label taller than wide is laid out turned and its PDF page handed over upright,
            // the barcode along the label: turned back, it is the page as laid out.
            EXPECT_EQ(written.height() > written.width(), stock.paperHeight > stock.paperWidth) << what;
            if (TurnsLabel(stock))
                written = written.transformed(QTransform().rotate(-90)).convertToFormat(QImage::Format_Grayscale8);
            ExpectInkOnlyOnLabels(image, areas, what);
            const int first = (n - 1) * perSheet;
            const int count = std::min(perSheet, static_cast<int>(entries.size()) - first);
            ASSERT_EQ(static_cast<int>(page.Marks().size()), count) << what << " page " << n;
            for (int i = 0; i < perSheet; ++i) {
                const QRect rect = areas[static_cast<std::size_t>(i)].Rect();
                if (i >= count) {
                    EXPECT_FALSE(AnyDarkIn(image, rect)) << what << ": label " << i + 1 << " should be empty";
                    continue;
                }
                EXPECT_TRUE(rect.contains(page.Marks()[i].quietZone)) << what << ": quiet zone of label " << i + 1;
                ExpectCentred(image, page.Marks()[i], areas[static_cast<std::size_t>(i)], c.dpi,
                              what + " label " + std::to_string(i + 1));
                const std::vector<std::string> value{'K' + std::to_string(100 + first + i)};
                EXPECT_EQ(DecodeRegion(image, rect), value) << what << " label " << i + 1;
                EXPECT_EQ(DecodeRegion(written, rect), value) << what << " label " << i + 1 << " in the PDF";
            }
        }
    }
}

TEST(StockPages, APrintersUnprintableMarginLeavesEveryLabelAtItsPlaceOnThePaper) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    const LabelStock& stock = Database().Stock("Avery L7160");
    const int dpi = 300;
    // The page's origin is the printable area's corner, 3.5 mm in and 4 mm down: a fraction of a dot off the grid.
    const PrinterGeometry printer = PdfPrinterGeometry(dpi, QPageSize(QPageSize::A4));
    ASSERT_EQ(printer.layout.margins(QPageLayout::Millimeter), QMarginsF(3.5, 4, 3.5, 4));
    const std::vector<LabelArea> areas = LabelAreas(stock, dpi, 3500, 4000);
    std::vector<std::string> entries;
    for (int i = 0; i < 21; ++i) entries.push_back('M' + std::to_string(10 + i));
    PageDocument document(printer);
    const StockPages pages(document, stock, entries, std::vector<bool>(21, true), Narrow2());
    PageDocument scratch(printer);
    const PagePicture& page = pages.Page(1, scratch);
    const QImage image = RenderPage(page, dpi);
    ExpectInkOnlyOnLabels(image, areas, "A4 with margins");
    ASSERT_EQ(page.Marks().size(), 21u);
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(DecodeRegion(image, areas[i].Rect()), std::vector<std::string>{'M' + std::to_string(10 + i)})
            << "label " << i + 1;
        ExpectCentred(image, page.Marks()[i], areas[i], dpi, "label " + std::to_string(i + 1));
    }
}

TEST(StockPages, AStartLeavesTheUsedLabelsEmptyAndCopiesStandSideBySide) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    const LabelStock& stock = Database().Stock("Avery L7160");
    const int dpi = 300;
    const std::vector<LabelArea> areas = LabelAreas(stock, dpi);
    PageDocument scratch(StockPaperGeometry(stock, dpi));

    // 20 entries from label 5 take the rest of a sheet of 21 and three of the next.
    std::vector<std::string> entries;
    for (int i = 0; i < 20; ++i) entries.push_back('S' + std::to_string(10 + i));
    PageDocument document(StockPaperGeometry(stock, dpi));
    const StockPages started(document, stock, entries, std::vector<bool>(20, true), Narrow2(), {5, 1, {}});
    ASSERT_EQ(started.PageCount(), 2);
    const QImage first = RenderPage(started.Page(1, scratch), dpi);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(AnyDarkIn(first, areas[i].Rect())) << "label " << i + 1;
    for (int i = 4; i < 21; ++i)
        EXPECT_EQ(DecodeRegion(first, areas[i].Rect()), std::vector<std::string>{'S' + std::to_string(6 + i)});
    const QImage second = RenderPage(started.Page(2, scratch), dpi);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DecodeRegion(second, areas[i].Rect()), std::vector<std::string>{'S' + std::to_string(27 + i)});
    EXPECT_FALSE(AnyDarkIn(second, areas[3].Rect()));

    // Three copies of each of two entries fill the first two rows, one entry a row.
    const std::vector<std::string> two{"A1;one", "B2;two"};
    const StockPages copies(document, stock, two, {true, true}, Narrow2(), {1, 3, {}});
    ASSERT_EQ(copies.PageCount(), 1);
    const PagePicture& page = copies.Page(1, scratch);
    const QImage image = RenderPage(page, dpi);
    ASSERT_EQ(page.Marks().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const std::string value = i < 3 ? "A1" : "B2";
        EXPECT_EQ(DecodeRegion(image, areas[i].Rect()), std::vector<std::string>{value}) << "label " << i + 1;
        EXPECT_EQ(page.Marks()[i].row, i / 3);
        EXPECT_EQ(page.Marks()[i].column, i % 3);
        // Equal labels: the very same bars, at the same place in each rectangle to within the
        // dot its rounding may shift it.
        const LabelMark& own = page.Marks()[i];
        const LabelMark& twin = page.Marks()[i / 3 * 3];
        EXPECT_EQ(image.copy(own.bars), image.copy(twin.bars)) << "label " << i + 1;
        const QPoint shift = (own.bars.topLeft() - areas[i].Rect().topLeft()) -
                             (twin.bars.topLeft() - areas[i / 3 * 3].Rect().topLeft());
        EXPECT_LE(shift.manhattanLength(), 1) << "label " << i + 1;
    }
    EXPECT_FALSE(AnyDarkIn(image, areas[6].Rect()));
}

TEST(StockPages, WhatCannotFitItsLabelIsRefusedWithTheLabelsSizeAndWhatWouldFit) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    const LabelStock& small = Database().Stock("Avery L7651");  // 38.1 x 21.2 mm
    PageDocument document(StockPaperGeometry(small, 300));
    struct Case {
        const char* entry;
        LabelSettings settings;
        int start;
        const char* says;  // UTF-8
    };
    LabelSettings wide;  // narrow 0.3 mm: four dots at 300 dpi
    LabelSettings tall = Narrow2();
    tall.barHeight = 190;
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", Narrow2(), 1, "資料 ABCDEFGHIJKLMNOPQRST 的條碼連同靜區寬"},
        {"ABCDEFGHIJKLMNOPQRST", Narrow2(), 1, "Avery L7651 的標籤（38.1 x 21.2 mm）"},
        {"ABCDEFGHIJKLMNOPQRST", Narrow2(), 1, "最多放得下 10 個字元"},
        {"ABCD", wide, 1, "細線寬度 2 放得下"},
        {"A1;一段遠比標籤寬得多的說明文字", Narrow2(), 1, "的說明文字寬"},
        {"A1", tall, 1, "條碼長度 190 連同說明高"},
        {"A1", Narrow2(), 66, "從第 66 張開始"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> entries{Utf8ToBig5(c.entry)};
        try {
            StockPages pages(document, small, entries, {true}, c.settings, {c.start, 1, {}});
            ADD_FAILURE() << c.entry << " was laid out";
        } catch (const AppError& e) {
            EXPECT_NE(Big5ToUtf8(e.message()).find(c.says), std::string::npos) << Big5ToUtf8(e.message());
        }
    }
    // A long list is measured on several threads: the first entry that cannot fit is named.
    std::vector<std::string> many(100'000, "A1;x");
    many[90'000] = "ABCDEFGHIJKLMNOPQRST";
    many[40'000] = Utf8ToBig5("A2;一段遠比標籤寬得多的說明文字");
    try {
        StockPages pages(document, small, many, std::vector<bool>(many.size(), true), Narrow2(), {1, 1, {}});
        ADD_FAILURE() << "the long list was laid out";
    } catch (const AppError& e) {
        EXPECT_EQ(Big5ToUtf8(e.message()).rfind("第40001筆資料 A2 的說明文字寬", 0), 0U) << Big5ToUtf8(e.message());
    }
}

// Everything drawn for a label, bars, caption and mark, moves by the offset in whole dots,
// the nearest; the labels themselves stay where the paper has them.
TEST(StockPages, AnOffsetMovesEveryMarkByItsNearestWholeDots) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    struct Case {
        int dpi;
        PrinterOffset offset;
        QPoint dots;
    };
    const Case cases[] = {
        {300, {1300, -700}, {15, -8}},  // 15.35 and -8.27 dots
        {203, {-2000, 500}, {-16, 4}},  // -15.98 and 3.996
        {600, {25, 0}, {1, 0}},         // 0.59: a dot, not none
    };
    const LabelStock& stock = Database().Stock("Avery L7160");
    const std::vector<std::string> entries{"A1;one", Big5("B2;二"), "C3"};
    const std::vector<bool> selected(entries.size(), true);
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.dpi) + " dpi";
        PageDocument document(StockPaperGeometry(stock, c.dpi));
        PageDocument scratch(StockPaperGeometry(stock, c.dpi));
        const StockPages plain(document, stock, entries, selected, Narrow2(), {2, 1, {}});
        const StockPages moved(document, stock, entries, selected, Narrow2(), {2, 1, c.offset});
        EXPECT_EQ(OffsetDots(c.offset, c.dpi), c.dots) << what;
        EXPECT_EQ(moved.LabelRects(), plain.LabelRects()) << what;
        const PagePicture before = plain.Page(1, scratch);
        const PagePicture& after = moved.Page(1, scratch);

        ASSERT_EQ(after.Ops().size(), before.Ops().size()) << what;
        int fills = 0, texts = 0;
        for (std::size_t i = 0; i < before.Ops().size(); ++i) {
            if (const auto* fill = std::get_if<page_op::FillRect>(&before.Ops()[i])) {
                const auto* shifted = std::get_if<page_op::FillRect>(&after.Ops()[i]);
                ASSERT_NE(shifted, nullptr) << what << " op " << i;
                EXPECT_EQ(shifted->rect, fill->rect.translated(c.dots)) << what << " op " << i;
                ++fills;
            } else if (const auto* text = std::get_if<page_op::Text>(&before.Ops()[i])) {
                const auto* shifted = std::get_if<page_op::Text>(&after.Ops()[i]);
                ASSERT_NE(shifted, nullptr) << what << " op " << i;
                EXPECT_EQ(shifted->topLeft, text->topLeft + c.dots) << what << " op " << i;
                EXPECT_EQ(shifted->big5, text->big5);
                ++texts;
            }
        }
        EXPECT_EQ(fills, 3 * 4 * 5) << what;  // three symbols of four characters, five bars each
        EXPECT_EQ(texts, 3) << what;
        ASSERT_EQ(after.Marks().size(), 3u) << what;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(after.Marks()[i].bars, before.Marks()[i].bars.translated(c.dots)) << what;
            EXPECT_EQ(after.Marks()[i].quietZone, before.Marks()[i].quietZone.translated(c.dots)) << what;
        }
        // And on the page's dots: the first label's ink, moved.
        const QImage plainImage = RenderPage(before, c.dpi), movedImage = RenderPage(after, c.dpi);
        const QRect label = plain.LabelRects()[1];
        EXPECT_EQ(movedImage.copy(label.translated(c.dots)), plainImage.copy(label)) << what;
    }
}
