#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "support/grid_layout.h"

#include <gtest/gtest.h>

#include "page/page_document.h"
#include "support/page_fixture.h"
#include "text/app_error.h"

namespace {

// count values of three characters each: five symbols, 25 bars.
std::vector<std::string> Values(int count, const char* prefix = "V") {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) entries.push_back(std::string(prefix).append(std::to_string(10 + i)));
    return entries;
}

// Origins of the labels on a page, each label having the same number of bars: the
// top-left of each label's first bar.
std::vector<QPoint> LabelOrigins(const PagePicture& page, std::size_t barsPerLabel) {
    std::vector<QPoint> origins;
    const auto fills = OpsOf<page_op::FillRect>(page);
    for (std::size_t i = 0; i < fills.size(); i += barsPerLabel)
        origins.push_back(fills[i].rect.topLeft());
    return origins;
}

// At 254 dpi page pixels are tenths of a millimetre.
struct LayoutAt254 : testing::Test {
    PageDocument doc{A4Printer(254)};
    LabelSettings settings;
    void Layout(const std::vector<std::string>& entries, std::vector<bool> selected = {}) {
        if (selected.empty()) selected.assign(entries.size(), true);
        LayoutLabels(doc, entries, selected, settings);
    }
};

}  // namespace

TEST_F(LayoutAt254, DefaultGridKeepsItsCellsAndDropsOnlyTheRowThatRunsOffThePage) {
    const std::vector<std::string> entries = Values(60, "A");
    const LabelGrid grid = PlanLabelGrid(doc, entries, std::vector<bool>(60, true), settings);
    EXPECT_EQ(grid.cellWidth, 600);
    EXPECT_EQ(grid.cellHeight, 156);
    EXPECT_EQ(grid.columns, 3);
    // 289 mm of height: rows 0..18 by cell count, but row 18 would end at 293.4 mm.
    EXPECT_EQ(grid.lastRow, 17);

    Layout(entries);
    ASSERT_EQ(doc.FPages.size(), 2u);
    const auto first = LabelOrigins(*doc.FPages[0], 25);
    ASSERT_EQ(first.size(), 54u);
    EXPECT_EQ(first[0], QPoint(50, 50));
    EXPECT_EQ(first[1], QPoint(650, 50));
    EXPECT_EQ(first[2], QPoint(1250, 50));
    EXPECT_EQ(first[3], QPoint(50, 206));
    EXPECT_EQ(first[53], QPoint(1250, 2702));
    const auto second = LabelOrigins(*doc.FPages[1], 25);
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[0], QPoint(50, 50));
    for (const auto& page : doc.FPages)
        for (const auto& fill : OpsOf<page_op::FillRect>(*page))
            EXPECT_LE(fill.rect.bottom(), 2890);
}

TEST_F(LayoutAt254, ARowThatFitsStaysAsInTheGrid) {
    settings.printCaption = false;
    PageDocument tall(MakeGeometry(254, QPageLayout(QPageSize(QSizeF(210, 300), QPageSize::Millimeter),
                                                     QPageLayout::Portrait, QMarginsF(3.5, 4, 3.5, 4),
                                                     QPageLayout::Millimeter)));
    // 292 mm: rows 0..18 by count, and row 18's bars end at 293.4 mm > 292: dropped.
    // 294 mm: they end inside the page, and all 19 rows the count gives stay.
    EXPECT_EQ(PlanLabelGrid(tall, Values(3), {true, true, true}, settings).lastRow, 17);
    PageDocument taller(MakeGeometry(254, QPageLayout(QPageSize(QSizeF(210, 302), QPageSize::Millimeter),
                                                       QPageLayout::Portrait, QMarginsF(3.5, 4, 3.5, 4),
                                                       QPageLayout::Millimeter)));
    EXPECT_EQ(PlanLabelGrid(taller, Values(3), {true, true, true}, settings).lastRow, 18);
}

TEST_F(LayoutAt254, OneCharacterLabelBarsAndCaption) {
    settings.title = "Box : ";
    Layout({"7;red"});
    const auto fills = OpsOf<page_op::FillRect>(*doc.FPage);
    ASSERT_EQ(fills.size(), 15u);  // start, 7, stop
    // The start character's first three bars (right and bottom edges left out).
    EXPECT_EQ(fills[0].rect, QRect(QPoint(50, 50), QPoint(52, 125)));
    EXPECT_EQ(fills[1].rect, QRect(QPoint(62, 50), QPoint(64, 125)));
    EXPECT_EQ(fills[2].rect, QRect(QPoint(68, 50), QPoint(76, 125)));
    EXPECT_EQ(fills[0].color, QColor(Qt::black));
    const auto texts = OpsOf<page_op::Text>(*doc.FPage);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].topLeft, QPoint(50, 146));
    EXPECT_EQ(texts[0].big5, "Box : 7 red");
    EXPECT_EQ(texts[0].fontPixelHeight, 32);  // 9 points at 254 dpi
}

TEST_F(LayoutAt254, OnlySelectedEntriesTakeCellsAndBlankValuesLeaveTheirsEmpty) {
    settings.printCaption = false;
    Layout({"A1", "B2", "C3", " ;blank", "D4"}, {true, false, true, true, true});
    const auto fills = OpsOf<page_op::FillRect>(*doc.FPage);
    ASSERT_EQ(fills.size(), 3u * 4 * 5);
    EXPECT_EQ(fills[0].rect.topLeft(), QPoint(50, 50));     // A1 at counter 0
    EXPECT_EQ(fills[20].rect.topLeft(), QPoint(650, 50));   // C3 at counter 1
    EXPECT_EQ(fills[40].rect.topLeft(), QPoint(50, 206));   // D4 at counter 3: the blank kept counter 2
}

TEST_F(LayoutAt254, NoColumnFitsIsDivisionByZeroBeforeAnythingIsDrawn) {
    PageDocument narrow(MakeGeometry(254, QPageLayout(QPageSize(QSizeF(148, 210), QPageSize::Millimeter),
                                                       QPageLayout::Portrait, QMarginsF(4, 4, 4, 4),
                                                       QPageLayout::Millimeter)));
    settings.narrowWidth = 5;
    settings.maxChars = 22;
    try {
        LayoutLabels(narrow, {"A"}, {true}, settings);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Division by zero");
    }
    EXPECT_TRUE(narrow.FPage->Ops().empty());
}

TEST_F(LayoutAt254, LabelsThatWouldRunIntoEachOtherGetAWiderCell) {
    struct Case { int narrow; int maxChars; Edition edition; std::string value; int cellWidth; };
    const Case cases[] = {
        // Sound in the grid: the cell stays.
        {2, 10, Edition::FullAscii, "ABCDEFGHIJ", 440},
        {3, 10, Edition::FullAscii, "ABCDEFGHIJ", 600},
        // Narrow 4: a full-length label is 76.4 mm in a 76 mm cell -> label + 10 narrow.
        {4, 10, Edition::FullAscii, "ABCDEFGHIJ", 764 + 40},
        {5, 10, Edition::Basic, "ABCDEFGHIJ", 955 + 50},
        // Full-ASCII pairs: ten lower-case letters are 20 symbols.
        {3, 10, Edition::FullAscii, "abcdefghij", 22 * 48 - 3 + 30},
    };
    for (const Case& c : cases) {
        PageDocument page(A4Printer(254));
        settings.narrowWidth = c.narrow;
        settings.maxChars = c.maxChars;
        settings.edition = c.edition;
        settings.printCaption = false;
        const LabelGrid grid = PlanLabelGrid(page, {c.value}, {true}, settings);
        EXPECT_EQ(grid.cellWidth, c.cellWidth) << c.narrow << " " << c.value;
    }
}
