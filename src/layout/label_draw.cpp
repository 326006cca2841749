#include "layout/label_draw.h"

#include <algorithm>
#include <limits>

#include "length/printer_dots.h"
#include "page/page_document.h"
#include "symbology/code39.h"
#include "symbology/entries.h"
#include "symbology/scanned_value.h"
#include "text/big5.h"

namespace {

constexpr std::uint32_t kBlack = 0;

// Records on the open page where the symbol lies, in the printer dots its bars were drawn
// in (bottom exclusive), and what it must scan as.
void MarkLabel(PageDocument& document, std::string_view value, std::string symbols, const LabelSymbol& symbol,
               int top, int bottom, const LabelSlot& slot, const LabelSettings& settings) {
    if (!document.PageOpen() || symbol.bars.empty()) return;
    LabelMark mark;
    mark.bars = QRect(QPoint(symbol.left, top), QPoint(symbol.right - 1, bottom - 1));
    mark.quietZone = QRect(QPoint(symbol.quietLeft, top), QPoint(symbol.quietRight - 1, bottom - 1));
    if (slot.isLabel) mark.label = slot.rect;
    ScannedValue scanned = ScanValue(value, symbols, settings.edition, settings.Check());
    mark.symbols = std::move(symbols);
    mark.value = std::string(value);
    mark.shown = std::move(scanned.shown);
    mark.carried = std::move(scanned.carried);
    mark.row = slot.row;
    mark.column = slot.column;
    document.FPage->Mark(std::move(mark));
}

}  // namespace

void DrawLabel(PageDocument& document, std::string_view entry, const LabelSlot& slot, const LabelLook& look) {
    const SplitResult split = SplitEntry(entry);
    if (!IsDrawableValue(split.value)) return;
    const LabelSettings& settings = look.settings;
    std::string symbols = settings.Symbols(split.value);
    const std::string caption =
        settings.printCaption ? settings.PageCaption(split.value, split.description) : std::string();

    LabelSymbol symbol;
    int top = 0, bottom = 0;
    if (look.Classic()) {
        const int X = slot.tenths.x(), Y = slot.tenths.y();
        symbol = PlaceSymbol(document, symbols, X, look.scale);
        top = document.Topixel(std::int64_t{Y} + document.FOffsetY);
        bottom = document.Topixel(std::int64_t{Y} + settings.barHeight + document.FOffsetY);
    } else {
        const QRect& room = slot.rect;
        const auto width = static_cast<int>(SymbolWidth(symbols.size(), look.scale));
        const int left = look.shift.x() + room.left() + (look.centred ? (room.width() - width) / 2 : 0);
        top = look.shift.y() + room.top() + (look.centred ? (room.height() - look.height) / 2 : 0);
        bottom = top + look.barHeight;
        symbol = PlaceSymbolOnDots(symbols, left, look.scale.narrow);
    }
    // Each character's bars recur wherever the character does: one stamp each. A printer
    // that draws the bars itself takes them from the mark alone.
    if (document.RecordsDotFills()) {
        std::size_t next = 0;
        for (const std::size_t end : symbol.characterEnds) {
            for (; next < end; ++next) {
                const Bar& bar = symbol.bars[next];
                document.FillDots(bar.x, top, bar.x + bar.width, bottom, kBlack);
            }
            document.EndStamp();
        }
    }
    if (settings.printCaption) {
        if (look.Classic()) {
            document.sd_print(slot.tenths.x(), slot.tenths.y() + settings.barHeight + kCaptionGap, caption, 0, 0);
        } else {
            const QRect& room = slot.rect;
            const int left = look.centred
                                 ? look.shift.x() + room.left() + (room.width() - document.TextExtent(caption).width()) / 2
                                 : symbol.left;
            document.PrintAtDots(left, bottom + look.captionGap, caption);
        }
    }
    MarkLabel(document, split.value, std::move(symbols), symbol, top, bottom, slot, settings);
}

int CaptionHeight(const PageDocument& document) { return document.TextExtentAt(Big5("金"), kCaptionPoints).height(); }

LabelLook WholeDotLook(const PageDocument& document, const LabelSettings& settings) {
    const int dpi = document.Printer().dpi;
    LabelLook look;
    look.settings = settings;
    look.scale = {true, NarrowDots(settings.narrowWidth, dpi)};
    look.barHeight = DotsFromTenths(settings.barHeight, dpi);
    look.captionGap = DotsFromTenths(kCaptionGap, dpi);
    const std::int64_t height = std::int64_t{look.barHeight} +
                                (settings.printCaption ? std::int64_t{look.captionGap} + CaptionHeight(document) : 0);
    look.height = static_cast<int>(std::min<std::int64_t>(height, std::numeric_limits<int>::max()));
    return look;
}

LabelLook GridLook(const PageDocument& document, const LabelSettings& settings) {
    if (document.Printer().wholeDots) return WholeDotLook(document, settings);
    LabelLook look;
    look.settings = settings;
    look.scale = ScaleOf(document, settings);
    return look;
}

void DrawLabel(PageDocument& document, std::string_view entry, int X, int Y, const LabelSettings& settings,
               GridPlace place) {
    const LabelLook look = GridLook(document, settings);
    LabelSlot slot;
    slot.row = place.row;
    slot.column = place.column;
    slot.tenths = QPoint(X, Y);
    const int dpi = document.Printer().dpi;
    slot.rect = QRect(DotsFromTenths(std::int64_t{X} + document.FOffsetX, dpi),
                      DotsFromTenths(std::int64_t{Y} + document.FOffsetY, dpi), 1, 1);
    DrawLabel(document, entry, slot, look);
}
