// The grid decided in the printer's own pixels, and layouts that no printer could
// print whole refused with a message that says why.
#include <gtest/gtest.h>

#include <QPageSize>

#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "support/grid_layout.h"
#include "page/page_document.h"
#include "support/page_fixture.h"
#include "symbology/code39.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

// count values of exactly length bytes, all different.
std::vector<std::string> Values(int count, int length) {
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i) {
        std::string v = std::string("N").append(std::to_string(i));
        values.push_back(v + std::string(static_cast<std::size_t>(length) - v.size(), 'X'));
    }
    return values;
}

PrinterGeometry Printer(int dpi, QPageSize::PageSizeId paper) { return PdfPrinterGeometry(dpi, QPageSize(paper)); }

// The page as the printer shows it: rendered one to one, cut to the printable area.
QImage Printed(const PageDocument& doc, const PagePicture& page) {
    const int dpi = doc.Printer().dpi;
    return RenderPage(page, dpi).copy(0, 0, page.MMWidth() * dpi / 2540, page.MMHeight() * dpi / 2540);
}

// The label with counter n on the page: its bars' rectangle, printer pixels.
QRect LabelBars(const PagePicture& page, std::size_t barsPerLabel, std::size_t n) {
    const auto fills = OpsOf<page_op::FillRect>(page);
    const std::size_t first = n * barsPerLabel;
    return fills.at(first).rect.united(fills.at(first + barsPerLabel - 1).rect);
}

std::string RefusalOf(const PrinterGeometry& printer, const std::vector<std::string>& entries,
                      const LabelSettings& settings, bool* drewNothing = nullptr) {
    PageDocument doc(printer);
    try {
        LayoutLabels(doc, entries, std::vector<bool>(entries.size(), true), settings);
    } catch (const AppError& e) {
        if (drewNothing) *drewNothing = doc.FPages.size() == 1 && doc.FPage->Ops().empty();
        return Big5ToUtf8(e.message());
    }
    return "(laid out)";
}

}  // namespace

TEST(LabelGridFit, ColumnsAndRowsAreWhatThePrinterPrintsWhole) {
    struct Case {
        int dpi;
        QPageSize::PageSizeId paper;
        int narrow, maxChars, valueLength, barHeight;
        bool caption;
        int columns, rows;
    };
    const Case cases[] = {
        // A4 (203 x 289 mm printable), eight characters: the 4th column's ink ends at
        // 189.8 mm at 300 dpi and 202.8 mm at 1200 dpi, inside the 203 mm.
        {203, QPageSize::A4, 3, 8, 8, 76, true, 4, 19},
        {300, QPageSize::A4, 3, 8, 8, 76, true, 4, 19},   // 76 a page; the 19th row ends at 278.3 mm
        {600, QPageSize::A4, 3, 8, 8, 76, true, 4, 18},   // its caption would end 4 pixels below the page
        {600, QPageSize::A4, 3, 8, 8, 76, false, 4, 19},
        {1200, QPageSize::A4, 3, 8, 8, 76, true, 4, 18},
        {1200, QPageSize::A4, 3, 8, 8, 76, false, 4, 18},  // bars alone still 136 pixels too low
        // Default settings.
        {254, QPageSize::A4, 3, 10, 10, 76, true, 3, 18},
        {300, QPageSize::A4, 3, 10, 10, 76, true, 3, 19},
        {1200, QPageSize::A4, 3, 10, 10, 76, true, 3, 18},
        // Other papers.
        {300, QPageSize::B6, 3, 22, 22, 76, true, 1, 11},
        {203, QPageSize::A5, 2, 10, 10, 100, false, 3, 12},
        {1200, QPageSize::A5, 2, 10, 10, 100, false, 3, 11},
        // B5 at 1200 dpi: the 2nd column's ink would end 20 pixels past the edge.
        {1200, QPageSize::B5, 3, 15, 15, 76, false, 1, 15},
    };
    for (const Case& c : cases) {
        PageDocument doc(Printer(c.dpi, c.paper));
        doc.sd_FontSize(kCaptionPoints);
        LabelSettings settings;
        settings.narrowWidth = c.narrow;
        settings.maxChars = c.maxChars;
        settings.barHeight = c.barHeight;
        settings.printCaption = c.caption;
        const std::vector<std::string> entries = Values(3, c.valueLength);
        const LabelGrid grid = PlanLabelGrid(doc, entries, std::vector<bool>(entries.size(), true), settings);
        const std::string where = std::to_string(c.dpi) + " dpi, " + QPageSize::name(c.paper).toStdString() +
                                  ", max " + std::to_string(c.maxChars) + (c.caption ? ", caption" : "");
        EXPECT_EQ(grid.columns, c.columns) << where;
        EXPECT_EQ(grid.lastRow + 1, c.rows) << where;
    }
}

TEST(LabelGridFit, TheKeptLastColumnAndRowPrintWholeAndScan) {
    for (const int dpi : {203, 1200}) {
        PageDocument doc(Printer(dpi, QPageSize::A4));
        LabelSettings settings;
        settings.maxChars = 8;
        settings.title = Big5("倉庫 : ");
        const std::vector<std::string> entries = Values(76, 8);
        LayoutLabels(doc, entries, std::vector<bool>(entries.size(), true), settings);
        doc.ClosePage();
        const std::size_t perPage = dpi == 203 ? 76 : 72;  // 4 x 19 and 4 x 18
        ASSERT_EQ(doc.FPages.size(), dpi == 203 ? 1u : 2u) << dpi;
        const QImage printed = Printed(doc, *doc.FPages[0]);
        // The last label of the first row (4th column) and of the page (last row).
        for (const std::size_t n : {std::size_t{3}, perPage - 1}) {
            const QRect bars = LabelBars(*doc.FPages[0], 5 * 10, n);
            EXPECT_LE(bars.right(), printed.width() - 1) << dpi << " label " << n;
            const auto found = DecodeRegion(printed, bars);
            ASSERT_EQ(found.size(), 1u) << dpi << " dpi, label " << n;
            EXPECT_EQ(found[0], entries[n]) << dpi;
        }
        for (const auto& text : OpsOf<page_op::Text>(*doc.FPages[0]))
            EXPECT_LE(text.topLeft.y() + text.extent.height(), printed.height()) << dpi;
    }
}

TEST(LabelGridFit, ALabelNoColumnCanHoldIsRefusedByName) {
    LabelSettings wide;
    wide.maxChars = 22;
    LabelSettings basic;
    basic.edition = Edition::Basic;
    LabelSettings absurd;
    absurd.maxChars = 999999999;
    absurd.printCaption = false;
    // 8,947,845 blanks and "A": the label's width wraps a 32-bit product to a few metres.
    const std::string blanks = std::string(8947845, ' ') + "A";
    const std::string longest = "ABCDEFGHIJKLMNOPQRSTUV";
    // Long enough to be measured on several threads: the first of the widest is named.
    std::vector<std::string> many(200'000, "SHORT");
    many[150'000] = many[70'000] = longest;
    struct Case {
        const char* name;
        PrinterGeometry printer;
        std::vector<std::string> entries;
        LabelSettings settings;
        std::string message;
    };
    const Case cases[] = {
        // B6, 118 mm printable: a 22-character label ends at 119.3 mm at 1200 dpi.
        {"B6 at 1200 dpi", Printer(1200, QPageSize::B6), {"SHORT", longest}, wide,
         "第2筆資料 ABCDEFGHIJKLMNOPQRSTUV 的條碼太寬，紙張放不下"},
        {"a long list", Printer(1200, QPageSize::B6), many, wide,
         "第70001筆資料 ABCDEFGHIJKLMNOPQRSTUV 的條碼太寬，紙張放不下"},
        {"blanks before the value", Printer(1200, QPageSize::A4), {"B", blanks}, basic,
         "第2筆資料 A 的條碼太寬，紙張放不下"},
        // The cell, not any value, is what cannot fit: as when no column fits.
        {"a maximum typed as 999999999", Printer(1200, QPageSize::A4), {"A"}, absurd, "Division by zero"},
        {"the same at 254 dpi", Printer(254, QPageSize::A4), {"A"}, absurd, "Division by zero"},
    };
    for (const Case& c : cases) {
        bool drewNothing = false;
        EXPECT_EQ(RefusalOf(c.printer, c.entries, c.settings, &drewNothing), c.message) << c.name;
        EXPECT_TRUE(drewNothing) << c.name;
    }
    // At 300 dpi the same 22 characters end at 109.9 mm: laid out, one column.
    EXPECT_EQ(RefusalOf(Printer(300, QPageSize::B6), {longest}, wide), "(laid out)");
}

TEST(LabelGridFit, ALongValueIsNamedByItsFirstCharactersOnly) {
    LabelSettings settings;
    settings.maxChars = 22;
    const std::string value = Big5("零件") + std::string(40, 'Z');
    EXPECT_EQ(RefusalOf(Printer(1200, QPageSize::A6), {"A", value}, settings),
              "第2筆資料 零件" + std::string(26, 'Z') + "... 的條碼太寬，紙張放不下");
}

TEST(LabelGridFit, ABarTooLongForThePaperIsRefused) {
    LabelSettings settings;
    // 289 mm printable, 6826 pixels at 600 dpi; 23 pixels a millimetre draw bars of 5 + 291.5 mm
    // as 6819 pixels, and 5 + 292 mm as 6831.
    struct Case { int barHeight; std::string outcome; };
    const Case cases[] = {
        {2147483600, "條碼長度 2147483600 太長，紙張放不下"},  // a typed number: the cell height wraps in 32 bits
        {2920, "條碼長度 2920 太長，紙張放不下"},
        {2915, "(laid out)"},
    };
    settings.printCaption = false;
    for (const Case& c : cases) {
        settings.barHeight = c.barHeight;
        EXPECT_EQ(RefusalOf(Printer(600, QPageSize::A4), {"A"}, settings), c.outcome) << c.barHeight;
    }
}

TEST(LabelGridFit, ResolutionsAtWhichNarrowBarsVanishAreRefused) {
    struct Case { int dpi; int narrow; const char* lowest; };
    // A narrow element must cover a whole pixel wherever it falls: narrow x PixelsPerMM >= 10.
    const Case refused[] = {
        {101, 3, "102"}, {72, 3, "102"}, {126, 2, "127"}, {76, 4, "77"}, {50, 5, "51"}, {253, 1, "254"},
    };
    for (const Case& c : refused) {
        LabelSettings settings;
        settings.narrowWidth = c.narrow;
        EXPECT_EQ(RefusalOf(Printer(c.dpi, QPageSize::A4), {"A1"}, settings),
                  "印表機解析度 " + std::to_string(c.dpi) + " dpi 過低，細線寬度 " + std::to_string(c.narrow) +
                      " 至少需要 " + c.lowest + " dpi")
            << c.dpi << " " << c.narrow;
    }
    LabelSettings none;
    none.narrowWidth = 0;
    EXPECT_EQ(RefusalOf(Printer(2400, QPageSize::A4), {"A1"}, none), "細線寬度 0 無法印製");

    // At the lowest usable resolution every label still scans.
    const Case lowest[] = {{102, 3, ""}, {127, 2, ""}, {77, 4, ""}, {51, 5, ""}};
    for (const Case& c : lowest) {
        PageDocument doc(Printer(c.dpi, QPageSize::A4));
        LabelSettings settings;
        settings.narrowWidth = c.narrow;
        settings.printCaption = false;
        const std::vector<std::string> entries = {"A1", "B-22", "C.333", "D 4444", "E$5+%/6"};
        LayoutLabels(doc, entries, std::vector<bool>(entries.size(), true), settings);
        doc.ClosePage();
        const QImage printed = Printed(doc, *doc.FPage);
        std::size_t bar = 0;
        const auto fills = OpsOf<page_op::FillRect>(*doc.FPage);
        for (const std::string& value : entries) {
            const std::string symbols = EncodeValue(value, Edition::FullAscii);
            const std::size_t bars = 5 * symbols.size();
            const QRect rect = fills.at(bar).rect.united(fills.at(bar + bars - 1).rect);
            bar += bars;
            const auto found = DecodeRegion(printed, rect);
            ASSERT_EQ(found.size(), 1u) << c.dpi << " dpi, narrow " << c.narrow << ", " << value;
            EXPECT_EQ(found[0], symbols.substr(1, symbols.size() - 2)) << c.dpi << " dpi, narrow " << c.narrow;
        }
    }
}
