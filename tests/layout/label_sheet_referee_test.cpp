// Whole label pages, played at the printer's resolution, read back by an independent
// decoder: every label must scan as its symbol string, where the grid puts it.
#include <gtest/gtest.h>

#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "support/grid_layout.h"
#include "page/page_document.h"
#include "support/page_fixture.h"
#include "symbology/code39.h"
#include "text/big5.h"

namespace {

struct SheetCase {
    const char* name;
    Edition edition;
    int narrow;
    int maxChars;
    int count;
    std::string (*value)(int i);
};

std::string Digits(int i) { return "NO" + std::to_string(1000000 + i); }                 // 9 bytes
std::string LowerCase(int i) { return "ab-" + std::to_string(100 + i) + "$x/y%"; }      // pairs and singles
std::string Longest(int i) { return "lot " + std::to_string(10000 + i) + "-abcdefghijkl"; }  // 22 bytes, 39 symbols
std::string Short(int i) { return std::to_string(100 + i); }
std::string Eight(int i) { return "NO" + std::to_string(100000 + i); }
std::string BasicMix(int i) { return "a-" + std::to_string(100 + i) + " $/"; }

const SheetCase kSheets[] = {
    {"default grid, full ASCII", Edition::FullAscii, 3, 10, 60, Digits},
    {"eight characters, four columns", Edition::FullAscii, 3, 8, 80, Eight},
    {"full-ASCII pairs widen the cell", Edition::FullAscii, 3, 12, 20, LowerCase},
    {"narrow 2, longest values", Edition::FullAscii, 2, 22, 12, Longest},
    {"narrow 4, basic", Edition::Basic, 4, 9, 12, BasicMix},
    {"narrow 5, basic, short", Edition::Basic, 5, 3, 40, Short},
};

struct Label {
    std::string symbols;
    std::size_t page;
    QRect bars;  // printer pixels
};

}  // namespace

class LabelSheetReferee : public testing::TestWithParam<std::tuple<SheetCase, int>> {};

TEST_P(LabelSheetReferee, EveryLabelScansWhereTheGridPutsItAndStaysOnThePage) {
    const auto& [sheet, dpi] = GetParam();
    std::vector<std::string> entries;
    for (int i = 0; i < sheet.count; ++i)
        entries.push_back(sheet.value(i) + ";" + Big5("品名") + std::to_string(i));
    const std::vector<bool> selected(entries.size(), true);
    LabelSettings settings;
    settings.edition = sheet.edition;
    settings.narrowWidth = sheet.narrow;
    settings.maxChars = sheet.maxChars;
    settings.title = Big5("倉庫 : ");

    PageDocument doc(A4Printer(dpi));
    LayoutLabels(doc, entries, selected, settings);
    doc.ClosePage();
    const LabelGrid grid = PlanLabelGrid(doc, entries, selected, settings);

    // Each label's bars from the recorded fills, five bars a symbol character.
    std::vector<Label> labels;
    for (std::size_t p = 0; p < doc.FPages.size(); ++p) {
        std::size_t fill = 0;
        std::vector<page_op::FillRect> fills;
        for (const PageOp& op : doc.FPages[p]->Ops())
            if (const auto* f = std::get_if<page_op::FillRect>(&op)) fills.push_back(*f);
        while (fill < fills.size()) {
            const std::size_t index = labels.size();
            ASSERT_LT(index, entries.size());
            const std::string symbols = EncodeValue(SplitEntry(entries[index]).value, sheet.edition);
            const std::size_t bars = symbols.size() * 5;
            ASSERT_LE(fill + bars, fills.size());
            labels.push_back({symbols, p, fills[fill].rect.united(fills[fill + bars - 1].rect)});
            fill += bars;
        }
    }
    ASSERT_EQ(labels.size(), entries.size());

    const int perPage = grid.columns * (grid.lastRow + 1);
    const int pageWidthPx = doc.FPage->MMWidth() * dpi / 2540;
    const int pageHeightPx = doc.FPage->MMHeight() * dpi / 2540;
    std::vector<QImage> rendered;
    for (const auto& page : doc.FPages) rendered.push_back(RenderPage(*page, dpi));

    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Label& label = labels[i];
        const int n = static_cast<int>(i) % perPage;
        EXPECT_EQ(label.page, i / static_cast<std::size_t>(perPage)) << i;
        EXPECT_EQ(label.bars.topLeft(), QPoint(doc.Topixel(grid.cellWidth * (n % grid.columns) + kGridMargin),
                                               doc.Topixel(grid.cellHeight * (n / grid.columns) + kGridMargin)))
            << i;
        if (i + 1 < labels.size() && labels[i + 1].page == label.page &&
            labels[i + 1].bars.top() == label.bars.top()) {
            EXPECT_GE(labels[i + 1].bars.left() - label.bars.right(), doc.Topixel(20)) << "labels " << i << " and next touch";
        }
        const auto found = DecodeRegion(rendered[label.page], label.bars);
        ASSERT_EQ(found.size(), 1u) << sheet.name << " label " << i;
        EXPECT_EQ(found[0], label.symbols.substr(1, label.symbols.size() - 2)) << sheet.name << " label " << i;
    }

    for (const auto& page : doc.FPages)
        for (const PageOp& op : page->Ops()) {
            QRect area;
            if (const auto* f = std::get_if<page_op::FillRect>(&op)) area = f->rect;
            if (const auto* t = std::get_if<page_op::Text>(&op)) area = QRect(t->topLeft, t->extent);
            EXPECT_GE(area.left(), 0);
            EXPECT_GE(area.top(), 0);
            EXPECT_LT(area.right(), pageWidthPx) << sheet.name;
            EXPECT_LT(area.bottom(), pageHeightPx) << sheet.name;
        }
}

INSTANTIATE_TEST_SUITE_P(Sheets, LabelSheetReferee,
                         testing::Combine(testing::ValuesIn(kSheets), testing::Values(300, 600)),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param).name) + "_" +
                                                std::to_string(std::get<1>(info.param)) + "dpi";
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
