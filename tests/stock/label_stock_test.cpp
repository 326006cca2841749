#include "stock/label_stock.h"

#include <gtest/gtest.h>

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
