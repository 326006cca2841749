#include "layout/label_description.h"

#include "length/printer_dots.h"
#include "page/page_document.h"
#include "page/page_font.h"
#include "symbology/entries.h"
#include "symbology/scanned_value.h"

namespace {

constexpr std::uint32_t kBlack = 0;

int CaptionPixelHeight(const PageDocument& document) {
    return document.PageOpen() ? document.FPageCanvas->fontPixelHeight
                               : DotsFromPoints(kCaptionPoints, document.Printer().dpi);
}

}  // namespace

page_op::Text CaptionOp(const LabelCaption& caption) {
    return page_op::Text{caption.topLeft, caption.big5, caption.fontPixelHeight, QColor(Qt::white), caption.extent};
}

LabelMark LabelDescription::Mark() const {
    LabelMark mark;
    mark.bars = QRect(QPoint(symbol.left, top), QPoint(symbol.right - 1, bottom - 1));
    mark.quietZone = QRect(QPoint(symbol.quietLeft, top), QPoint(symbol.quietRight - 1, bottom - 1));
    if (slot.isLabel) mark.label = slot.rect;
    mark.symbols = symbols;
    mark.value = value;
    mark.shown = shown;
    mark.carried = carried;
    mark.row = slot.row;
    mark.column = slot.column;
    return mark;
}

bool DescribeLabel(const PageDocument& document, std::string_view entry, const LabelSlot& slot,
                   const LabelLook& look, LabelDescription& into) {
    const SplitResult split = SplitEntry(entry);
    if (!IsDrawableValue(split.value)) return false;
    const LabelSettings& settings = look.settings;
    into.slot = slot;
    into.shift = look.shift;
    into.narrow = look.scale.narrow;
    into.value.assign(split.value);
    into.symbols = settings.Symbols(split.value);
    into.check = settings.checkCharacter && into.symbols.size() >= 3 ? into.symbols[into.symbols.size() - 2] : '\0';

    if (look.Classic()) {
        const int X = slot.tenths.x(), Y = slot.tenths.y();
        into.symbol = PlaceSymbol(document, into.symbols, X, look.scale);
        into.top = document.Topixel(std::int64_t{Y} + document.FOffsetY);
        into.bottom = document.Topixel(std::int64_t{Y} + settings.barHeight + document.FOffsetY);
    } else {
        const QRect& room = slot.rect;
        const auto width = static_cast<int>(SymbolWidth(into.symbols.size(), look.scale));
        const int left = look.shift.x() + room.left() + (look.centred ? (room.width() - width) / 2 : 0);
        into.top = look.shift.y() + room.top() + (look.centred ? (room.height() - look.height) / 2 : 0);
        into.bottom = into.top + look.barHeight;
        into.symbol = PlaceSymbolOnDots(into.symbols, left, look.scale.narrow);
    }

    if (!settings.printCaption) {
        into.caption.reset();
    } else {
        LabelCaption& caption = into.caption ? *into.caption : into.caption.emplace();
        caption.big5 = settings.PageCaption(split.value, split.description);
        caption.fontPixelHeight = CaptionPixelHeight(document);
        caption.extent = MeasureText(caption.big5, caption.fontPixelHeight);
        if (look.Classic()) {
            // As the classic grid prints text: each coordinate through Topixel on its own.
            caption.topLeft = QPoint(document.Topixel(std::int64_t{slot.tenths.x()} + document.FOffsetX),
                                     document.Topixel(std::int64_t{slot.tenths.y()} + settings.barHeight +
                                                      kCaptionGap + document.FOffsetY));
        } else {
            const QRect& room = slot.rect;
            const int left = look.centred ? look.shift.x() + room.left() + (room.width() - caption.extent.width()) / 2
                                          : into.symbol.left;
            caption.topLeft = QPoint(left, into.bottom + look.captionGap);
        }
    }
    ScannedValue scanned = ScanValue(split.value, into.symbols, settings.edition, settings.Check());
    into.shown = std::move(scanned.shown);
    into.carried = std::move(scanned.carried);
    return true;
}

void RenderLabel(PageDocument& document, const LabelDescription& label) {
    if (!document.PageOpen()) return;
    const LabelSymbol& symbol = label.symbol;
    // Each character's bars recur wherever the character does: one stamp each. A printer
    // that draws the bars itself takes them from the mark alone.
    if (document.RecordsDotFills()) {
        std::size_t next = 0;
        for (const std::size_t end : symbol.characterEnds) {
            for (; next < end; ++next) {
                const Bar& bar = symbol.bars[next];
                document.FillDots(bar.x, label.top, bar.x + bar.width, label.bottom, kBlack);
            }
            document.EndStamp();
        }
    }
    if (label.caption) document.PrintAtDots(label.caption->topLeft.x(), label.caption->topLeft.y(), label.caption->big5);
    if (!symbol.bars.empty()) document.FPage->Mark(label.Mark());
}
