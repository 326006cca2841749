#include "stock/label_stock.h"

#include <algorithm>

#include "text/app_error.h"
#include "text/big5.h"

namespace {

struct ShapeName {
    LabelShape shape;
    const char* name;
};

const ShapeName kUnusableShapes[] = {
    {LabelShape::Round, "圓形"},   {LabelShape::Ellipse, "橢圓形"},       {LabelShape::Cd, "光碟形"},
    {LabelShape::Path, "不規則形"}, {LabelShape::Continuous, "連續紙"},
};

}  // namespace

const char* UnusableShapeName(LabelShape shape) {
    for (const ShapeName& s : kUnusableShapes)
        if (s.shape == shape) return s.name;
    return nullptr;
}

std::string StockName(const LabelStock& stock) { return stock.brand + " " + stock.part; }

long long LabelCount(const LabelStock& stock) {
    long long count = 0;
    for (const StockLayout& layout : stock.layouts)
        count += static_cast<long long>(std::max(layout.across, 0)) * std::max(layout.down, 0);
    return count;
}

int LabelsPerSheet(const LabelStock& stock) {
    const long long count = LabelCount(stock);
    if (count > kMostLabelsASheet)
        throw AppError(Utf8ToBig5Lossy("標籤紙 " + StockName(stock) + " " + TooManyLabels(count)));
    return static_cast<int>(count);
}

std::string TooManyLabels(long long count) {
    return "每張有 " + std::to_string(count) + " 個標籤，多於 " + std::to_string(kMostLabelsASheet) + " 個";
}

bool TurnsLabel(const LabelStock& stock) {
    return LabelCount(stock) == 1 && stock.width == stock.paperWidth && stock.height == stock.paperHeight &&
           stock.height > stock.width;
}

std::vector<LabelPlace> LabelPlaces(const LabelStock& stock) {
    std::vector<LabelPlace> places;
    places.reserve(static_cast<std::size_t>(LabelsPerSheet(stock)));
    for (const StockLayout& layout : stock.layouts)
        for (int row = 0; row < layout.down; ++row)
            for (int column = 0; column < layout.across; ++column)
                places.push_back({Rounded(layout.x0 + column * layout.dx), Rounded(layout.y0 + row * layout.dy)});
    std::stable_sort(places.begin(), places.end(),
                     [](const LabelPlace& a, const LabelPlace& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return places;
}
