// The template reader on arbitrary bytes: it either refuses the file with an error or gives
// products and paper sizes that keep every promise the catalogue and the layout rely on, and
// a warning for each product it leaves out.
#include <cmath>
#include <string>
#include <string_view>

#include "require.h"
#include "stock/template_file.h"
#include "text/app_error.h"

namespace {

void CheckProduct(const LabelStock& stock) {
    REQUIRE(!stock.brand.empty() && !stock.part.empty());
    if (!stock.equivalentOf.empty()) return;  // sized by its original later
    REQUIRE(!stock.paperId.empty());
    if (stock.paperId == "Other") REQUIRE(stock.paperWidth > 0 && stock.paperHeight > 0);
    if (stock.shape != LabelShape::Rectangle) return;
    REQUIRE(stock.width > 0 && stock.height > 0);
    REQUIRE(!stock.layouts.empty());
    for (const StockLayout& layout : stock.layouts) {
        REQUIRE(layout.across >= 1 && layout.across <= 1000 && layout.down >= 1 && layout.down <= 1000);
        REQUIRE(std::isfinite(layout.x0) && std::isfinite(layout.y0));
        REQUIRE(layout.dx >= 0 && layout.dy >= 0 && std::isfinite(layout.dx) && std::isfinite(layout.dy));
    }
    const std::vector<LabelPlace> places = LabelPlaces(stock);
    REQUIRE(static_cast<int>(places.size()) == LabelsPerSheet(stock));
    for (std::size_t i = 1; i < places.size(); ++i)  // across, then down
        REQUIRE(places[i - 1].y < places[i].y || (places[i - 1].y == places[i].y && places[i - 1].x <= places[i].x));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const TemplateFile file = ReadTemplateText(bytes, "fuzz.xml");
        for (const LabelStock& stock : file.products) CheckProduct(stock);
        for (const PaperSize& paper : file.papers) REQUIRE(!paper.id.empty() && paper.width > 0 && paper.height > 0);
        for (const std::string& warning : file.warnings) REQUIRE(warning.find("fuzz.xml") != std::string::npos);
    } catch (const AppError& e) {
        REQUIRE(e.message().find("fuzz.xml") != std::string::npos);
    }
    return 0;
}
