// Each label drawn leaves a mark on its page: where its bars went and what they say.
#include <gtest/gtest.h>

#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "support/grid_layout.h"
#include "page/page_document.h"
#include "support/page_fixture.h"
#include "symbology/code39.h"
#include "text/big5.h"

TEST(LabelMarks, EachLabelIsMarkedWhereItsBarsWereDrawnWithItsCellAndSymbols) {
    struct Case {
        int dpi;
        Edition edition;
        int narrow;
    };
    const Case cases[] = {{300, Edition::FullAscii, 3}, {600, Edition::Basic, 2}, {203, Edition::FullAscii, 5}};
    for (const Case& c : cases) {
        std::vector<std::string> entries;
        for (int i = 0; i < 70; ++i) entries.push_back(std::string("m-") + std::to_string(10 + i) + ";" + Big5("品名"));
        entries[4] = " ;" + Big5("空白");  // its cell stays empty and unmarked
        std::vector<bool> selected(entries.size(), true);
        selected[6] = false;  // takes no cell
        LabelSettings settings;
        settings.edition = c.edition;
        settings.narrowWidth = c.narrow;
        PageDocument doc(A4Printer(c.dpi));
        LayoutLabels(doc, entries, selected, settings);
        const LabelGrid grid = PlanLabelGrid(doc, entries, selected, settings);
        doc.ClosePage();

        std::size_t entry = 0;
        int n = 0;  // the cell counter of the layout
        for (const auto& page : doc.FPages) {
            const auto fills = OpsOf<page_op::FillRect>(*page);
            std::size_t fill = 0;
            for (const LabelMark& mark : page->Marks()) {
                while (entry == 4 || entry == 6) {
                    n += entry == 4 ? 1 : 0;
                    ++entry;
                }
                ASSERT_LT(entry, entries.size());
                const std::string value = SplitEntry(entries[entry]).value;
                EXPECT_EQ(mark.value, value);
                EXPECT_EQ(mark.symbols, EncodeValue(value, c.edition));
                const std::size_t bars = mark.symbols.size() * 5;
                ASSERT_LE(fill + bars, fills.size());
                EXPECT_EQ(mark.bars, fills[fill].rect.united(fills[fill + bars - 1].rect)) << c.dpi << " " << value;
                // Ten narrow widths of clear space each side, on the bars' rows.
                EXPECT_EQ(mark.quietZone.left(), doc.Topixel(grid.cellWidth * mark.column + kGridMargin - 10 * c.narrow));
                EXPECT_EQ(mark.quietZone.top(), mark.bars.top());
                EXPECT_EQ(mark.quietZone.bottom(), mark.bars.bottom());
                const int perPage = grid.columns * (grid.lastRow + 1);
                EXPECT_EQ(mark.row, (n % perPage) / grid.columns) << value;
                EXPECT_EQ(mark.column, n % grid.columns) << value;
                fill += bars;
                ++entry;
                ++n;
            }
            EXPECT_EQ(fill, fills.size());
        }
        EXPECT_EQ(entry, entries.size());
    }
}

TEST(LabelMarks, NothingIsMarkedWhenNoPageIsOpen) {
    PageDocument doc(A4Printer(300));
    doc.ClosePage();
    DrawLabel(doc, "A1", 50, 50, LabelSettings{});
    EXPECT_TRUE(doc.FPages[0]->Marks().empty());
}
