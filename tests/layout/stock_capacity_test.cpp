// What the stock chooser says a label holds agrees with what the labels on it lay out.
#include "layout/stock_capacity.h"

#include <gtest/gtest.h>

#include "layout/stock_pages.h"
#include "page/page_document.h"
#include "printing/stock_paper.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/stock_table.h"
#include "support/template_database.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

const StockCatalogue& Database() {
    static const StockCatalogue catalogue(StockFolders());
    return catalogue;
}

// Whether one label of `characters` characters, each one symbol, lays out on the stock.
bool LaysOut(PageDocument& document, const LabelStock& stock, std::size_t characters, int narrow) {
    LabelSettings settings;
    settings.narrowWidth = narrow;
    settings.printCaption = false;
    settings.maxChars = 1000;
    try {
        StockPages pages(document, stock, {std::string(characters, 'M')}, {true}, settings, {1, 1, {}});
        return true;
    } catch (const AppError& e) {
        EXPECT_NE(Big5ToUtf8(e.message()).find("靜區寬"), std::string::npos) << Big5ToUtf8(e.message());
        return false;
    }
}

}  // namespace

TEST(StockCapacity, TheMostCharactersSaidToFitLayOutAndOneMoreDoesNot) {
    if (Database().Search("Avery").empty()) return MissingTemplates("the templates in libglabels-3.0/templates");
    const LabelStock roll = RollLabel();
    for (const StockTableCase& c : StockTable()) {
        const LabelStock& stock = c.product == std::string(kRollLabel) ? roll : Database().Stock(c.product);
        PageDocument document(StockPaperGeometry(stock, c.dpi));
        for (const int narrow : {2, 3, 5}) {
            SCOPED_TRACE(std::string(c.product) + " at " + std::to_string(c.dpi) + " dpi, narrow " + std::to_string(narrow));
            const std::size_t symbols = SymbolsAcross(stock, narrow, c.dpi);
            ASSERT_GT(symbols, 2u);
            const std::size_t characters = symbols - 2;  // start and stop
            EXPECT_TRUE(LaysOut(document, stock, characters, narrow));
            EXPECT_FALSE(LaysOut(document, stock, characters + 1, narrow));
        }
    }
}

TEST(StockCapacity, TheWidestNarrowerWidthThatHoldsAValue) {
    if (Database().Search("Avery").empty()) return MissingTemplates("the templates in libglabels-3.0/templates");
    const LabelStock& stock = Database().Stock("Avery L7160");  // 63.5 mm across
    struct Case {
        int dpi;
        std::size_t symbols;
        int narrow;
        int widest;  // 0: none
    };
    const Case cases[] = {
        {300, 12, 3, 2},   // ten characters: 0.3 mm is four dots, too wide; 0.2 mm is two
        {300, 12, 5, 2},   // 0.4 mm is five dots, 0.3 mm four: neither holds them
        {300, 10, 5, 3},
        {300, 40, 3, 0},   // not even the narrowest
        {300, 10, 2, 0},   // nothing narrower than the narrowest
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WidestNarrowHolding(stock, c.symbols, c.narrow, c.dpi), c.widest)
            << c.symbols << " symbols from narrow " << c.narrow;
        // Agreed with what lays out.
        if (c.widest > 0) {
            PageDocument document(StockPaperGeometry(stock, c.dpi));
            EXPECT_TRUE(LaysOut(document, stock, c.symbols - 2, c.widest));
            EXPECT_FALSE(LaysOut(document, stock, c.symbols - 2, c.widest + 1));
        }
    }
}
