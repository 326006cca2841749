#include "stock/label_stock.h"

#include <gtest/gtest.h>

#include "text/app_error.h"
#include "text/big5.h"

namespace {

LabelStock WithLayouts(std::vector<StockLayout> layouts) {
    LabelStock stock;
    stock.width = stock.height = 8000;
    stock.layouts = std::move(layouts);
    return stock;
}

}  // namespace

TEST(LabelStock, LabelsAreNumberedAcrossThenDown) {
    const LabelStock sheet = WithLayouts({{3, 2, 5000, 7000, 20000, 10000}});
    const std::vector<LabelPlace> expected = {{5000, 7000},  {25000, 7000},  {45000, 7000},
                                              {5000, 17000}, {25000, 17000}, {45000, 17000}};
    EXPECT_EQ(LabelPlaces(sheet), expected);
    EXPECT_EQ(LabelsPerSheet(sheet), 6);
}

TEST(LabelStock, LayoutsSharingRowsInterleaveIntoThem) {
    // Two columns of one layout with a third between them from another, and a lone label below.
    const LabelStock sheet = WithLayouts({{2, 2, 0, 0, 20000, 10000}, {1, 2, 10000, 0, 0, 10000}, {1, 1, 0, 30000, 0, 0}});
    const std::vector<LabelPlace> expected = {{0, 0},     {10000, 0},     {20000, 0},
                                              {0, 10000}, {10000, 10000}, {20000, 10000}, {0, 30000}};
    EXPECT_EQ(LabelPlaces(sheet), expected);
    EXPECT_EQ(LabelsPerSheet(sheet), 7);
}

TEST(LabelStock, OnlyRectanglesTakeABarcode) {
    EXPECT_EQ(UnusableShapeName(LabelShape::Rectangle), nullptr);
    for (LabelShape shape : {LabelShape::Round, LabelShape::Ellipse, LabelShape::Cd, LabelShape::Path, LabelShape::Continuous})
        EXPECT_NE(UnusableShapeName(shape), nullptr) << static_cast<int>(shape);
}

TEST(LabelStock, ASheetOfMoreLabelsThanTheLimitIsRefusedNotCountedNegative) {
    // 2,148 layouts of the most labels along each side: more than an int holds.
    LabelStock sheet = WithLayouts(std::vector<StockLayout>(2148, {1000, 1000, 0, 0, 1000, 1000}));
    sheet.brand = "Own";
    sheet.part = "Many";
    try {
        LabelsPerSheet(sheet);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(Big5ToUtf8(e.message()), "標籤紙 Own Many 每張有 2148000000 個標籤，多於 1000000 個");
    }
    sheet.layouts.resize(1);
    EXPECT_EQ(LabelsPerSheet(sheet), 1'000'000);
}
