// Real products of the template database Debian installs (glabels-data), as their sheets measure.
#include <gtest/gtest.h>

#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "stock/stock_summary.h"
#include "text/big5.h"
#include "support/template_database.h"

namespace {

constexpr double Pt(double points) { return points * 25400.0 / 72.0; }
constexpr double In(double inches) { return inches * 25400.0; }
constexpr double Mm(double millimetres) { return millimetres * 1000.0; }

// Every length is rounded to the nearest micrometre once.
constexpr double kTolerance = 0.5;

const StockCatalogue& Database() {
    static const StockCatalogue catalogue(StockFolders());
    return catalogue;
}

bool DatabaseInstalled() { return !Database().Search("Avery").empty(); }

}  // namespace

TEST(DatabaseProducts, SheetsSinglesAndRollsMeasureAsTheirTemplatesSay) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    struct Case {
        const char* name;
        const char* paper;
        double paperWidth, paperHeight, width, height;
        int across, down;
        double firstX, firstY, lastX, lastY;
    };
    const Case cases[] = {
        {"Avery L7160", "A4", Mm(210), Mm(297), Pt(181.4), Pt(108), 3, 7,  // an equivalent of Avery 7160, in points
         Pt(21.2), Pt(43.9), Pt(21.2 + 2 * 187.2), Pt(43.9 + 6 * 108)},
        {"Avery L7651", "A4", Mm(210), Mm(297), Pt(108), Pt(60.09), 5, 13,
         Pt(13.32), Pt(30.90), Pt(13.32 + 4 * 115.09), Pt(30.90 + 12 * 60.09)},
        {"Avery 5160", "US-Letter", In(8.5), In(11), In(2.625), In(1), 3, 10,
         In(0.15625), In(0.5), In(0.15625 + 2 * 2.78125), In(0.5 + 9)},
        {"Hisago ELM012", "A4", Mm(210), Mm(297), Mm(66), Mm(33.9), 3, 8, Mm(6), Mm(12.9), Mm(6 + 2 * 66), Mm(12.9 + 7 * 33.9)},
        {"Dymo 11352", "Other", Mm(25), Mm(54), Mm(25), Mm(54), 1, 1, 0, 0, 0, 0},             // a single label
        {"Brother DK-1201", "Other", Pt(82), Pt(255), Pt(82), Pt(255), 1, 1, 0, 0, 0, 0},     // a roll of labels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LabelStock& stock = Database().Stock(c.name);
        EXPECT_EQ(stock.paperId, c.paper);
        EXPECT_NEAR(stock.paperWidth, c.paperWidth, kTolerance);
        EXPECT_NEAR(stock.paperHeight, c.paperHeight, kTolerance);
        EXPECT_NEAR(stock.width, c.width, kTolerance);
        EXPECT_NEAR(stock.height, c.height, kTolerance);
        ASSERT_EQ(stock.layouts.size(), 1u);
        EXPECT_EQ(stock.layouts.front().across, c.across);
        EXPECT_EQ(stock.layouts.front().down, c.down);
        const std::vector<LabelPlace> places = LabelPlaces(stock);
        ASSERT_EQ(places.size(), static_cast<std::size_t>(c.across * c.down));
        EXPECT_NEAR(places.front().x, c.firstX, kTolerance);
        EXPECT_NEAR(places.front().y, c.firstY, kTolerance);
        EXPECT_NEAR(places.back().x, c.lastX, kTolerance);
        EXPECT_NEAR(places.back().y, c.lastY, kTolerance);
        // Every label lies on its paper.
        for (const LabelPlace& p : places) {
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.x + stock.width, stock.paperWidth);
            EXPECT_LE(p.y + stock.height, stock.paperHeight);
        }
    }
}

TEST(DatabaseProducts, FoundByBrandAndPartAndSummarisedForChoosing) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    const LabelStock& l7160 = Database().Stock("avery l7160");
    EXPECT_EQ(l7160.equivalentOf, "7160");
    EXPECT_EQ(LabelPlaces(l7160), LabelPlaces(Database().Stock("Avery 7160")));
    EXPECT_EQ(StockSummary(l7160), "63.99 x 38.1 mm  3 x 7 = 21  A4 210 x 297 mm");
    // A single label on its own paper is on a custom size, not on "Other".
    EXPECT_EQ(StockSummary(Database().Stock("Dymo 99012")), "36 x 89 mm  1 x 1 = 1  自訂 36 x 89 mm");

    struct Case { const char* text; const char* name; };
    const Case cases[] = {{"L7160", "Avery L7160"}, {"Avery 5160", "Avery 5160"}, {"5160", "Avery 5160"},
                          {"elm012", "Hisago ELM012"}, {"DK-1201", "Brother DK-1201"}};
    for (const Case& c : cases) {
        bool found = false;
        for (const LabelStock* s : Database().Search(c.text)) found = found || StockName(*s) == c.name;
        EXPECT_TRUE(found) << c.text;
    }
    // A part number searched for comes before every longer part that holds it.
    for (const char* part : {"5160", "L7160"})
        EXPECT_EQ(StockName(*Database().Search(part).front()), std::string("Avery ") + part);
    // The database holds about 1,750 products; a handful of its own faults are left out with warnings.
    EXPECT_GT(Database().Products().size(), 1700u);
    std::string warnings;
    for (const std::string& w : Database().Warnings()) warnings += Big5ToUtf8(w) + '\n';
    EXPECT_LT(Database().Warnings().size(), 10u) << warnings;
}
