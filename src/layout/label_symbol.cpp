#include "layout/label_symbol.h"

#include <algorithm>
#include <limits>

#include "layout/label_settings.h"
#include "length/printer_dots.h"
#include "page/page_document.h"

namespace {

std::int64_t Times(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return std::numeric_limits<std::int64_t>::max();
    return product;
}

}  // namespace

int NarrowDots(int narrowTenths, int dpi) {
    // Nearest: the bars stay within half a dot of the width asked for, where rounding
    // down would thin a 0.3 mm bar at 300 dpi to 3 dots and rounding up widen it at 203.
    return std::clamp(DotsFromTenths(narrowTenths, dpi), 1, std::numeric_limits<int>::max() / 64);
}

ElementScale ScaleOf(const PageDocument& document, const LabelSettings& settings) {
    if (!document.Printer().wholeDots) return {false, settings.narrowWidth};
    return {true, NarrowDots(settings.narrowWidth, document.Printer().dpi)};
}

std::int64_t SymbolWidth(std::size_t characters, const ElementScale& scale) {
    // Each character: three wide and six narrow elements and a narrow gap; no gap after the last.
    const std::int64_t character = Times(3, scale.Wide()) + Times(7, scale.narrow);
    if (characters == 0) return 0;
    const std::int64_t all = Times(static_cast<std::int64_t>(characters), character);
    return all == std::numeric_limits<std::int64_t>::max() ? all : all - scale.narrow;
}

LabelSymbol PlaceSymbolOnDots(std::string_view symbols, int left, int narrow) {
    const ElementScale scale{true, narrow};
    BarRun run = WalkElements(symbols, scale.narrow, scale.Wide(), left);
    LabelSymbol symbol;
    if (run.bars.empty()) return symbol;
    symbol.bars = std::move(run.bars);
    symbol.characterEnds = std::move(run.characterEnds);
    symbol.left = symbol.bars.front().x;
    symbol.right = symbol.bars.back().x + symbol.bars.back().width;
    symbol.quietLeft = symbol.left - scale.Quiet();
    symbol.quietRight = symbol.right + scale.Quiet();
    return symbol;
}

LabelSymbol PlaceSymbol(const PageDocument& document, std::string_view symbols, int X, const ElementScale& scale) {
    const auto px = [&](std::int64_t x) { return document.Topixel(x + document.FOffsetX); };
    if (scale.wholeDots) return PlaceSymbolOnDots(symbols, px(X), scale.narrow);
    LabelSymbol symbol;
    // Every edge through Topixel on its own, as the page's fills convert them.
    const BarRun run = WalkElements(symbols, scale.narrow, scale.Wide(), X);
    if (run.bars.empty()) return symbol;
    for (const Bar& bar : run.bars) symbol.bars.push_back({px(bar.x), px(bar.x + bar.width) - px(bar.x)});
    symbol.characterEnds = run.characterEnds;
    const int left = run.bars.front().x;
    const int right = run.bars.back().x + run.bars.back().width;
    symbol.left = px(left);
    symbol.right = px(right);
    symbol.quietLeft = px(std::int64_t{left} - scale.Quiet());
    symbol.quietRight = px(std::int64_t{right} + scale.Quiet());
    return symbol;
}
