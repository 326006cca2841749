#include "layout/label_draw.h"

#include <algorithm>
#include <limits>

#include "layout/label_description.h"
#include "length/printer_dots.h"
#include "page/page_document.h"
#include "text/big5.h"

void DrawLabel(PageDocument& document, std::string_view entry, const LabelSlot& slot, const LabelLook& look) {
    // One description a thread, its storage kept from label to label.
    thread_local LabelDescription label;
    if (DescribeLabel(document, entry, slot, look, label)) RenderLabel(document, label);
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
