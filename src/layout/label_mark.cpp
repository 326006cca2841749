#include "layout/label_mark.h"

#include "layout/label_layout.h"
#include "page/page_document.h"
#include "symbology/byte_text.h"
#include "symbology/code39.h"
#include "symbology/element_walk.h"

namespace {
constexpr int kQuietZoneNarrows = 10;  // the clear space Code 39 asks for on either side
}

void MarkLabel(PageDocument& document, const std::string& value, const std::string& symbols, const BarRun& run,
               int Y, const LabelSettings& settings, GridPlace place) {
    if (!document.PageOpen() || run.bars.empty()) return;
    // The same conversions as the fills: edges through Topixel, right and bottom left out.
    const auto px = [&](int x) { return document.Topixel(x + document.FOffsetX); };
    const auto py = [&](int y) { return document.Topixel(y + document.FOffsetY); };
    const int left = run.bars.front().x;
    const int right = run.bars.back().x + run.bars.back().width;
    const int quiet = kQuietZoneNarrows * settings.narrowWidth;
    const int top = py(Y);
    const int bottom = py(Y + settings.barHeight) - 1;
    LabelMark mark;
    mark.bars = QRect(QPoint(px(left), top), QPoint(px(right) - 1, bottom));
    mark.quietZone = QRect(QPoint(px(left - quiet), top), QPoint(px(right + quiet) - 1, bottom));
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
