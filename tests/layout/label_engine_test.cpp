// The grid and the label stock place, draw, mark and read back their labels through one
// engine: whatever holds on one holds on the other.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "layout/label_pages.h"
#include "layout/stock_pages.h"
#include "length/printer_dots.h"
#include "page/page_document.h"
#include "printing/stock_paper.h"
#include "support/image_probe.h"
#include "support/page_fixture.h"
#include "support/stock_table.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "verify/label_verify.h"

namespace {

enum class Where { Grid, WholeDotGrid, Stock };

const char* Name(Where where) {
    switch (where) {
    case Where::Grid: return "grid";
    case Where::WholeDotGrid: return "grid on whole dots";
    case Where::Stock: return "stock";
    }
    return "";
}

// An A4 sheet of 3 x 7 labels of 63.5 x 38.1 mm, as common office stock has them.
LabelStock ThreeBySeven() {
    LabelStock stock;
    stock.brand = "Own";
    stock.part = "3x7";
    stock.paperWidth = 210'000;
    stock.paperHeight = 297'000;
    stock.width = 63'500;
    stock.height = 38'100;
    stock.layouts = {{3, 7, 7'200, 15'150, 66'000, 38'100}};
    return stock;
}

PrinterGeometry Paper(Where where, int dpi) {
    if (where == Where::Stock) return StockPaperGeometry(ThreeBySeven(), dpi);
    PrinterGeometry printer = A4Printer(dpi);
    printer.wholeDots = where == Where::WholeDotGrid;
    return printer;
}

std::unique_ptr<PageSource> Sheet(Where where, PageDocument& document, const std::vector<std::string>& entries,
                                  const LabelSettings& settings) {
    const std::vector<bool> selected(entries.size(), true);
    if (where == Where::Stock) return std::make_unique<StockPages>(document, ThreeBySeven(), entries, selected, settings);
    return std::make_unique<LabelPages>(document, entries, selected, settings);
}

constexpr Where kEverywhere[] = {Where::Grid, Where::WholeDotGrid, Where::Stock};

}  // namespace

TEST(LabelEngine, ValuesWhosePairsAlsoReadAsThemselvesVerifyEverywhere) {
    // $ % / + stand for themselves as symbols too: a scanner reading either way gets the value.
    struct Case {
        Edition edition;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {Edition::FullAscii, {"A+B", "A$B", "AB/C", "a-b", "50%", "lot-7/a"}},
        {Edition::Basic, {"A+B", "A$B", "AB/C", "a-b", "50%"}},
    };
    for (const Where where : kEverywhere)
        for (const Case& c : cases) {
            LabelSettings settings;
            settings.edition = c.edition;
            settings.narrowWidth = 2;
            PageDocument document(Paper(where, 300));
            document.MakePagesFrom(Sheet(where, document, c.values, settings), 1);
            const Verification result = VerifyDocument(document);
            ASSERT_EQ(result.Total(), static_cast<int>(c.values.size())) << Name(where);
            for (const LabelVerdict& v : result.labels)
                EXPECT_EQ(v.outcome, LabelOutcome::Passed)
                    << Name(where) << ", edition " << static_cast<int>(c.edition) << ": " << v.mark.value << " read as "
                    << (v.read.empty() ? std::string("nothing") : v.read.front()) << ", carried " << v.mark.carried;
        }
}

TEST(LabelEngine, AValueItsBarsCannotCarryFailsEverywhere) {
    // Full ASCII drops the Big5 character: the bars read back, but carry "A", not "A中".
    for (const Where where : kEverywhere) {
        PageDocument document(Paper(where, 300));
        document.MakePagesFrom(Sheet(where, document, {Big5("A中"), "B1"}, LabelSettings{}), 1);
        const Verification result = VerifyDocument(document);
        ASSERT_EQ(result.Total(), 2) << Name(where);
        EXPECT_EQ(result.labels[0].outcome, LabelOutcome::Failed) << Name(where);
        EXPECT_TRUE(result.labels[0].valueDiffers) << Name(where);
        EXPECT_EQ(result.labels[0].mark.carried, "A") << Name(where);
        EXPECT_EQ(result.labels[1].outcome, LabelOutcome::Passed) << Name(where);
    }
}

TEST(LabelEngine, ABarLengthNoPageCanHoldIsRefusedEverywhere) {
    for (const int dpi : {203, 300, 600})
        for (const int barHeight : {2147483600, 3500})
            for (const Where where : kEverywhere) {
                LabelSettings settings;
                settings.barHeight = barHeight;
                PageDocument document(Paper(where, dpi));
                try {
                    Sheet(where, document, {"A1"}, settings);
                    ADD_FAILURE() << Name(where) << " at " << dpi << " dpi took bars " << barHeight << " long";
                } catch (const AppError& e) {
                    const std::string message = e.what();
                    EXPECT_NE(message.find(Big5("條碼長度 ") + std::to_string(barHeight)), std::string::npos) << message;
                    EXPECT_EQ(message.find('-'), std::string::npos) << "a wrapped length: " << Big5ToUtf8(message);
                }
            }
}

TEST(LabelEngine, OnWholeDotsAndStockABarIsAsLongAsAskedWithinHalfADot) {
    for (const int dpi : {203, 300, 600})
        for (const Where where : {Where::WholeDotGrid, Where::Stock})
            for (const int barHeight : {76, 100, 150}) {
                LabelSettings settings;
                settings.barHeight = barHeight;
                PageDocument document(Paper(where, dpi));
                const auto sheet = Sheet(where, document, {"A1", "B2"}, settings);
                PageDocument scratch(document.Printer());
                const PagePicture& page = sheet->Page(1, scratch);
                ASSERT_EQ(page.Marks().size(), 2u);
                for (const auto& bar : OpsOf<page_op::FillRect>(page)) {
                    const double mm = bar.rect.height() * 25.4 / dpi;
                    EXPECT_LE(std::abs(mm - barHeight / 10.0), 25.4 / dpi / 2)
                        << Name(where) << " at " << dpi << " dpi: " << bar.rect.height() << " dots for " << barHeight;
                }
                for (const LabelMark& mark : page.Marks())
                    EXPECT_EQ(mark.bars.height(), DotsFromTenths(barHeight, dpi)) << Name(where) << " at " << dpi;
            }
}

TEST(LabelEngine, TheWholeDotGridIsFittedInDots) {
    // 300 dpi on A4: three cells of 782 dots fit the 2,397 printable; in tenths at 11
    // pixels a millimetre only two did, and 108 labels took three sheets.
    std::vector<std::string> entries;
    for (int i = 0; i < 108; ++i) entries.push_back(std::string("N").append(std::to_string(1000 + i)));
    PageDocument document(Paper(Where::WholeDotGrid, 300));
    const LabelPages pages(document, entries, std::vector<bool>(entries.size(), true), LabelSettings{});
    EXPECT_EQ(pages.Grid().columns, 3);
    EXPECT_EQ(pages.PageCount(), 2);
    document.MakePagesFrom(std::make_unique<LabelPages>(document, entries, std::vector<bool>(entries.size(), true),
                                                        LabelSettings{}),
                           1);
    const Verification result = VerifyDocument(document);
    EXPECT_EQ(result.Passed(), 108);
}

TEST(LabelEngine, ASheetOfManyLabelsNumbersItsSlotsAcrossThenDown) {
    // A user's template of 400 x 400 labels: slots in one pass, not one pass per label.
    LabelStock stock;
    stock.brand = "Own";
    stock.part = "Tiny";
    stock.width = 40'000;
    stock.height = 20'000;
    stock.paperWidth = 42'000LL * 400;
    stock.paperHeight = 22'000LL * 400;
    stock.layouts = {{400, 400, 1'000, 1'000, 42'000, 22'000}};
    PageDocument document(StockPaperGeometry(stock, 203));
    LabelSettings settings;
    settings.narrowWidth = 2;
    const StockPages pages(document, stock, {"A1"}, {true}, settings);
    ASSERT_EQ(pages.Slots().size(), 160'000u);
    for (const std::size_t i : {std::size_t{0}, std::size_t{399}, std::size_t{400}, std::size_t{159'999}}) {
        EXPECT_EQ(pages.Slots()[i].row, static_cast<int>(i / 400)) << i;
        EXPECT_EQ(pages.Slots()[i].column, static_cast<int>(i % 400)) << i;
    }
}

TEST(LabelEngine, ACheckCharacterIsCarriedEverywhereAndReadsBack) {
    // The check characters worked out by hand: CODE39 W (C12 O24 D13 E14 3 9 = 75, less 43);
    // A+B J (10 + 41 + 11 = 62); 50% 4 (5 + 0 + 42 = 47); lot-7/a over its full-ASCII pairs
    // +L+O+T-7/+A U (331 = 7 x 43 + 30).
    const std::vector<std::string> values{"CODE39", "A+B", "lot-7/a", "50%"};
    const std::multiset<std::string> read{"CODE39W", "A+BJ", "+L+O+T-7/+AU", "50%4"};
    for (const Where where : kEverywhere) {
        LabelSettings settings;
        settings.narrowWidth = 2;
        settings.checkCharacter = true;
        PageDocument document(Paper(where, 300));
        document.MakePagesFrom(Sheet(where, document, values, settings), 1);
        const Verification result = VerifyDocument(document);
        EXPECT_EQ(result.Passed(), static_cast<int>(values.size())) << Name(where);
        const std::vector<std::string> found = DecodeSymbols(RenderPage(document.PageAt(1), document.Printer().dpi));
        EXPECT_EQ(std::multiset<std::string>(found.begin(), found.end()), read) << Name(where);
    }
}

TEST(LabelEngine, TheCaptionShowsTheCheckCharacterWhenAsked) {
    for (const Where where : kEverywhere) {
        LabelSettings settings;
        settings.checkCharacter = true;
        settings.captionShowsCheck = true;
        PageDocument document(Paper(where, 300));
        const auto sheet = Sheet(where, document, {"CODE39;box"}, settings);
        PageDocument scratch(document.Printer());
        const auto texts = OpsOf<page_op::Text>(sheet->Page(1, scratch));
        ASSERT_EQ(texts.size(), 1u) << Name(where);
        EXPECT_EQ(texts[0].big5, "CODE39W box") << Name(where);
    }
}

TEST(LabelEngine, ALabelATemplatePutsOffItsPaperIsNamed) {
    LabelStock stock = ThreeBySeven();
    stock.layouts = {{2, 1, 7'200, 15'150, 5'000'000'000.0, 38'100}};  // the second label 5 km along
    PageDocument document(StockPaperGeometry(stock, 300));
    try {
        StockPages pages(document, stock, {"A1"}, {true}, LabelSettings{});
        ADD_FAILURE() << "laid out a label off its paper";
    } catch (const AppError& e) {
        EXPECT_NE(std::string(e.what()).find(Big5(" 的第 2 張標籤不在紙張的可列印範圍內")), std::string::npos)
            << Big5ToUtf8(e.what());
    }
}

TEST(LabelEngine, NoLabelsBarsLieWhereAnEarlierCaptionsGlyphsMayReach) {
    // A fill within an earlier text's reach must be drawn over it, so the PDF writer sends it
    // to Qt's layer instead of its own: bars that went there cost the file and the printer's
    // raster filter several times what they cost as stamps. A taller face made the captions'
    // reach cover the next row's bars.
    const std::string description = Big5(";box 說明");
    std::vector<std::string> entries;
    for (int i = 0; i < 60; ++i) entries.push_back(std::to_string(100000 + i).append(description));
    for (const Edition edition : {Edition::FullAscii, Edition::Basic})
        for (const int dpi : {203, 300, 600, 1200})
            for (const Where where : kEverywhere) {
                LabelSettings settings;
                settings.edition = edition;
                PageDocument document(Paper(where, dpi));
                document.MakePagesFrom(Sheet(where, document, entries, settings), 1);
                const PagePicture& page = document.PageAt(1);
                std::vector<QRect> reached;
                int fills = 0, texts = 0;
                bool clear = true;
                for (const PageOp& op : page.Ops()) {
                    if (std::holds_alternative<page_op::Text>(op)) {
                        reached.push_back(Reach(op));
                        ++texts;
                    } else if (const auto* fill = std::get_if<page_op::FillRect>(&op)) {
                        ++fills;
                        for (const QRect& text : reached)
                            if (clear && text.intersects(fill->rect)) {
                                clear = false;
                                ADD_FAILURE() << Name(where) << " at " << dpi << " dpi, edition "
                                              << static_cast<int>(edition) << ": a bar at " << fill->rect.x() << ","
                                              << fill->rect.y() << " after a caption reaching to " << text.bottom();
                            }
                    }
                }
                EXPECT_GT(texts, 1) << Name(where) << " at " << dpi;
                EXPECT_GT(fills, 100) << Name(where) << " at " << dpi;
            }
}
