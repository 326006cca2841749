// Labels on whole printer dots, and quiet zones kept on the paper.
#include <gtest/gtest.h>

#include <set>

#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "support/grid_layout.h"
#include "layout/label_symbol.h"
#include "page/page_document.h"
#include "support/page_fixture.h"
#include "symbology/code39.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

// A label-sized page, 4 x 6 in, printed edge to edge as label printers do.
PrinterGeometry LabelPrinter(int dpi, bool wholeDots) {
    const QPageLayout layout(QPageSize(QSizeF(101.6, 152.4), QPageSize::Millimeter), QPageLayout::Portrait,
                             QMarginsF());
    PrinterGeometry printer = MakeGeometry(dpi, layout);
    printer.wholeDots = wholeDots;
    return printer;
}

// The widths of a label's bars and of the spaces between them, from its recorded fills.
void ElementWidths(const std::vector<page_op::FillRect>& fills, std::set<int>& bars, std::set<int>& spaces) {
    for (std::size_t i = 0; i < fills.size(); ++i) {
        bars.insert(fills[i].rect.width());
        if (i > 0) spaces.insert(fills[i].rect.left() - fills[i - 1].rect.right() - 1);
    }
}

}  // namespace

TEST(WholeDots, NarrowIsTheNearestWholeDotsAndNeverNone) {
    struct Case {
        int narrow, dpi, dots;
    };
    const Case cases[] = {{2, 203, 2}, {3, 203, 2}, {4, 203, 3}, {5, 203, 4}, {2, 300, 2}, {3, 300, 4},
                          {5, 300, 6}, {3, 600, 7}, {2, 127, 1}, {4, 100, 2}, {1, 100, 1}};
    for (const Case& c : cases) EXPECT_EQ(NarrowDots(c.narrow, c.dpi), c.dots) << c.narrow << " at " << c.dpi;
}

// Every narrow bar and space one width, every wide one three times it, in each label's
// fills; the quiet zones of ten narrow widths lie on the page and clear of the next label.
TEST(WholeDots, EveryElementOfEveryLabelIsTheNarrowDotsOrThreeTimesThem) {
    struct Case {
        int dpi, narrow, maxChars;
    };
    const Case cases[] = {{203, 2, 10}, {203, 3, 18}, {203, 5, 8}, {300, 3, 10}, {300, 2, 22}, {600, 4, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, narrow " + std::to_string(c.narrow));
        LabelSettings settings;
        settings.narrowWidth = c.narrow;
        settings.maxChars = c.maxChars;
        std::vector<std::string> entries;
        for (int i = 0; i < 30; ++i) entries.push_back(std::string(static_cast<std::size_t>(c.maxChars), 'A' + i % 26));
        const std::vector<bool> selected(entries.size(), true);
        PageDocument doc(LabelPrinter(c.dpi, true));
        LayoutLabels(doc, entries, selected, settings);
        doc.ClosePage();
        const int n = NarrowDots(c.narrow, c.dpi);
        for (const auto& page : doc.FPages) {
            const auto fills = OpsOf<page_op::FillRect>(*page);
            std::size_t fill = 0;
            const std::vector<LabelMark>& marks = page->Marks();
            for (std::size_t m = 0; m < marks.size(); ++m) {
                const LabelMark& mark = marks[m];
                const std::size_t count = mark.symbols.size() * 5;
                ASSERT_LE(fill + count, fills.size());
                std::set<int> bars, spaces;
                ElementWidths({fills.begin() + fill, fills.begin() + fill + count}, bars, spaces);
                EXPECT_EQ(bars, (std::set<int>{n, 3 * n}));
                EXPECT_EQ(spaces, (std::set<int>{n, 3 * n}));
                fill += count;
                EXPECT_EQ(mark.bars.left() - mark.quietZone.left(), 10 * n);
                EXPECT_EQ(mark.quietZone.right() - mark.bars.right(), 10 * n);
                EXPECT_GE(mark.quietZone.left(), 0);
                EXPECT_LT(mark.quietZone.right(), 4 * c.dpi);  // the label's edge
                if (m + 1 < marks.size() && marks[m + 1].row == mark.row) {
                    EXPECT_GT(marks[m + 1].bars.left(), mark.quietZone.right());
                }
            }
            EXPECT_EQ(fill, fills.size());
        }
    }
}

// Whole dots or not, no label's quiet zone runs off a label printed edge to edge: a
// label that its quiet zones would carry past the edge is refused as too wide.
TEST(QuietZoneOnPaper, EachLabelsQuietZoneLiesOnTheLabel) {
    struct Case {
        int dpi;
        bool wholeDots;
        int narrow, maxChars, length;
        bool refused;
    };
    const Case cases[] = {
        // Its ink ends 0.7 mm inside the label's edge, its quiet zone 0.5 mm past it.
        {1200, false, 2, 27, 28, true},
        {600, false, 3, 18, 18, false},
        {1200, false, 2, 22, 22, false},
        {203, true, 3, 18, 18, false},
        {300, false, 4, 13, 13, false},
        {300, true, 4, 10, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, narrow " + std::to_string(c.narrow) + ", " +
                     std::to_string(c.length) + " characters");
        LabelSettings settings;
        settings.narrowWidth = c.narrow;
        settings.maxChars = c.maxChars;
        const std::vector<std::string> entries(6, std::string(static_cast<std::size_t>(c.length), 'W'));
        PageDocument doc(LabelPrinter(c.dpi, c.wholeDots));
        try {
            LayoutLabels(doc, entries, std::vector<bool>(entries.size(), true), settings);
        } catch (const AppError& e) {
            EXPECT_TRUE(c.refused) << Big5ToUtf8(e.message());
            EXPECT_EQ(Big5ToUtf8(e.message()).rfind("第1筆資料 WWW", 0), 0u) << Big5ToUtf8(e.message());
            continue;
        }
        EXPECT_FALSE(c.refused);
        doc.ClosePage();
        int marks = 0;
        for (const auto& page : doc.FPages)
            for (const LabelMark& mark : page->Marks()) {
                ++marks;
                EXPECT_GE(mark.quietZone.left(), 0);
                EXPECT_LT(mark.quietZone.right(), 4 * c.dpi);  // the label's edge
            }
        EXPECT_EQ(marks, 6);
    }
}
