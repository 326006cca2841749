#include "layout/label_mark.h"

#include "layout/label_layout.h"
#include "layout/label_symbol.h"
#include "page/page_document.h"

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
    mark.row = place.row;
    mark.column = place.column;
    document.FPage->Mark(std::move(mark));
}
