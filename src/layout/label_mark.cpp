#include "layout/label_mark.h"

#include "layout/label_layout.h"
#include "layout/label_symbol.h"
#include "page/page_document.h"
#include "symbology/byte_text.h"
#include "symbology/code39.h"

void MarkLabel(PageDocument& document, const std::string& value, const std::string& symbols,
               const LabelSymbol& symbol, int Y, const LabelSettings& settings, GridPlace place) {
    if (!document.PageOpen() || symbol.bars.empty()) return;
    // The same rows as the fills: edges through Topixel, the bottom one left out.
    const auto py = [&](int y) { return document.Topixel(std::int64_t{y} + document.FOffsetY); };
    const int top = py(Y);
    const int bottom = py(Y + settings.barHeight) - 1;
    LabelMark mark;
    mark.bars = QRect(QPoint(symbol.left, top), QPoint(symbol.right - 1, bottom));
    mark.quietZone = QRect(QPoint(symbol.quietLeft, top), QPoint(symbol.quietRight - 1, bottom));
    mark.symbols = symbols;
    mark.value = value;
    // Full ASCII drops what it cannot encode, so the bars may not carry the value shown.
    const std::string_view inner = std::string_view(symbols).substr(1, symbols.size() - 2);
    if (settings.edition == Edition::FullAscii) {
        mark.shown = Trim(value);
        mark.carried = DeCode39(inner);
    } else {
        mark.shown = UpperCase(value);
        mark.carried = inner;
    }
    mark.row = place.row;
    mark.column = place.column;
    document.FPage->Mark(std::move(mark));
}
