#include "layout/stock_capacity.h"

#include "layout/label_symbol.h"
#include "length/printer_dots.h"

namespace {

// The label's side the bars run across: a tall single label is laid out turned.
Micrometres Across(const LabelStock& stock) { return TurnsLabel(stock) ? stock.height : stock.width; }

bool Holds(const LabelStock& stock, std::size_t symbols, int narrowTenths, int dpi) {
    const ElementScale scale{true, NarrowDots(narrowTenths, dpi)};
    // A label's dots start at its near edge rounded up and end at its far edge rounded
    // down, so it may have one dot fewer than its width holds.
    return SymbolWidth(symbols, scale) + 2 * std::int64_t{scale.Quiet()} <=
           DotsFromMicrometres(Across(stock), dpi, DotRounding::Down) - 1;
}

}  // namespace

std::size_t SymbolsAcross(const LabelStock& stock, int narrowTenths, int dpi) {
    if (narrowTenths < 1 || dpi < 1) return 0;
    std::size_t symbols = 0;
    while (Holds(stock, symbols + 1, narrowTenths, dpi)) ++symbols;
    return symbols;
}

int WidestNarrowHolding(const LabelStock& stock, std::size_t symbols, int narrowTenths, int dpi) {
    if (dpi < 1) return 0;
    for (int narrow = narrowTenths - 1; narrow >= kLeastNarrowWidth; --narrow)
        if (Holds(stock, symbols, narrow, dpi)) return narrow;
    return 0;
}
