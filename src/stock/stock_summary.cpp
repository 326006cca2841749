#include "stock/stock_summary.h"

namespace {

std::string Size(Micrometres width, Micrometres height) {
    return FormatMillimetres(width) + " x " + FormatMillimetres(height) + " mm";
}

std::string Grid(const LabelStock& stock) {
    std::string grid;
    for (const StockLayout& layout : stock.layouts)
        grid += (grid.empty() ? "" : " + ") + std::to_string(layout.across) + " x " + std::to_string(layout.down);
    return grid + " = " + std::to_string(LabelsPerSheet(stock));
}

// A product on paper of its own size ("Other" in the templates) is on a custom size.
std::string PaperName(const LabelStock& stock) { return stock.paperId == "Other" ? "自訂" : stock.paperId; }

}  // namespace

std::string StockSummary(const LabelStock& stock) {
    if (const char* shape = UnusableShapeName(stock.shape)) return std::string(shape) + "標籤，不能印條碼";
    return Size(stock.width, stock.height) + "  " + Grid(stock) + "  " + PaperName(stock) + " " +
           Size(stock.paperWidth, stock.paperHeight);
}
