#include "layout/stock_pages.h"

#include <QPageLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/entry_slices.h"
#include "layout/label_draw.h"
#include "layout/label_symbol.h"
#include "layout/stock_fit.h"
#include "length/printer_dots.h"
#include "page/page_document.h"
#include "symbology/code39.h"

namespace {

constexpr int kLeastNarrowTenths = 2;  // the narrowest bar a user can choose

// Bars and both quiet zones of `characters` symbol characters, in dots.
std::int64_t SymbolSpan(std::size_t characters, int narrow) {
    const ElementScale scale{true, narrow};
    return SymbolWidth(characters, scale) + 2 * std::int64_t{scale.Quiet()};
}

// The product as its pages are laid out on the paper: a turned label's sizes trade places.
LabelStock AsLaidOut(const LabelStock& stock, const QPageLayout& paper) {
    if (!TurnsLabel(stock) || paper.orientation() != QPageLayout::Landscape) return stock;
    LabelStock turned = stock;
    std::swap(turned.width, turned.height);
    std::swap(turned.paperWidth, turned.paperHeight);
    return turned;
}

// The sheet's labels as slots: rows and columns counted in one pass over the places, which
// come across then down.
std::vector<LabelSlot> StockSlots(const LabelStock& stock, const PrinterGeometry& printer) {
    const std::vector<LabelPlace> places = LabelPlaces(stock);
    const std::vector<QRect> rects = StockLabelRects(stock, printer);
    std::vector<LabelSlot> pageSlots;
    pageSlots.reserve(places.size());
    int row = 0, column = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i > 0 && places[i].y != places[i - 1].y) {
            ++row;
            column = 0;
        } else if (i > 0) {
            ++column;
        }
        LabelSlot slot;
        slot.rect = rects[i];
        slot.row = row;
        slot.column = column;
        slot.isLabel = true;
        pageSlots.push_back(slot);
    }
    return pageSlots;
}

std::string Caption(std::string_view entry, const LabelSettings& settings) {
    const SplitResult split = SplitEntry(entry);
    return settings.PageCaption(split.value, split.description);
}

// The look of every label on the sheet, once its fits are checked: the start on the sheet,
// every label tall enough for the bars and caption, and wide enough for each entry's.
LabelLook StockLook(PageDocument& document, const LabelStock& stock, const std::vector<LabelSlot>& pageSlots,
                    const EntrySlices& each, const LabelSettings& settings, const StockRun& run,
                    const EntryPlaces& places) {
    if (run.start < 1 || static_cast<std::size_t>(run.start) > pageSlots.size()) ThrowStartOffSheet(run.start, stock);
    const int dpi = document.Printer().dpi;
    int narrowest = std::numeric_limits<int>::max(), lowest = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < pageSlots.size(); ++i) {
        const QRect& rect = pageSlots[i].rect;
        // A template may put a label beyond its paper: that is the template's fault, not the bars'.
        if (rect.isEmpty()) ThrowLabelOffPaper(static_cast<int>(i) + 1, stock);
        narrowest = std::min(narrowest, rect.width());
        lowest = std::min(lowest, rect.height());
    }

    LabelLook look = WholeDotLook(document, settings);
    look.centred = true;
    look.shift = OffsetDots(run.offset, dpi);
    if (look.height > lowest) {
        // Named from the lengths asked for, not the dots, which saturate for absurd ones.
        const Micrometres needed =
            std::int64_t{settings.barHeight} * 100 +
            (settings.printCaption ? MicrometresFromDots(std::int64_t{look.captionGap} + CaptionHeight(document), dpi)
                                   : 0);
        ThrowLabelTooTall(settings.barHeight, stock, needed);
    }

    const int narrow = look.scale.narrow;
    each.Walk([&](std::size_t, std::size_t i, std::string_view entry) {
        const std::string value = SplitEntry(entry).value;
        if (!IsDrawableValue(value)) return;
        const std::size_t characters = settings.Symbols(value).size();
        const std::int64_t span = SymbolSpan(characters, narrow);
        if (span > narrowest) {
            int narrower = 0;
            for (int n = settings.narrowWidth - 1; n >= kLeastNarrowTenths && narrower == 0; --n)
                if (SymbolSpan(characters, NarrowDots(n, dpi)) <= narrowest) narrower = n;
            int fits = 0;  // besides the start and stop characters
            const std::size_t around = settings.checkCharacter ? 4 : 3;  // start, stop and a check character
            while (SymbolSpan(static_cast<std::size_t>(fits) + around, narrow) <= narrowest) ++fits;
            ThrowBarsTooWide(PlaceOf(places, i), value, stock, MicrometresFromDots(span, dpi), narrower, fits);
        }
        if (settings.printCaption) {
            const int captionWidth = document.TextExtentAt(Caption(entry, settings), kCaptionPoints).width();
            if (captionWidth > narrowest)
                ThrowCaptionTooWide(PlaceOf(places, i), value, stock, MicrometresFromDots(captionWidth, dpi));
        }
    });
    return look;
}

// The product on a label printer: a row of several labels is one printer label as wide as
// the liner (the paper); the gap is what lies between one row and the next, or after a
// label that is its own page. Stock that says no gap is taken as continuous.
PrinterMedia StockMedia(const LabelStock& stock, int dpi) {
    PrinterMedia media;
    bool across = false;
    Micrometres pitch = 0;
    for (const StockLayout& layout : stock.layouts) {
        across = across || layout.across > 1;
        if (layout.down > 1) pitch = Rounded(layout.dy);
    }
    if (across) media.linerDots = DotsFromMicrometres(stock.paperWidth, dpi, DotRounding::Down);
    const Micrometres gap = pitch > 0 ? pitch - stock.height : stock.paperHeight - stock.height;
    media.gapDots = gap > 0 ? DotsFromMicrometres(gap, dpi) : 0;
    media.widthMicrometres = across ? stock.paperWidth : stock.width;
    media.lengthMicrometres = stock.height;
    media.gapMicrometres = std::max<Micrometres>(0, gap);
    return media;
}

StockPages::Plan PlanSheet(PageDocument& document, const LabelStock& stock, const EntrySlices& each,
                           const LabelSettings& settings, const StockRun& run, const EntryPlaces& places) {
    StockPages::Plan plan;
    plan.pageSlots = StockSlots(stock, document.Printer());
    plan.look = StockLook(document, stock, plan.pageSlots, each, settings, run, places);
    plan.media = StockMedia(AsLaidOut(stock, document.Printer().layout), document.Printer().dpi);
    return plan;
}

}  // namespace

std::vector<QRect> StockLabelRects(const LabelStock& product, const PrinterGeometry& printer) {
    const LabelStock stock = AsLaidOut(product, printer.layout);
    const int dpi = printer.dpi;
    // Labels are placed from the paper's corner; a printer's unprintable margin moves the
    // page's origin, and what lies beyond the printable area is no label's.
    const QRectF printable = printer.layout.paintRect(QPageLayout::Millimeter);
    const Micrometres originX = Rounded(printable.left() * 1000), originY = Rounded(printable.top() * 1000);
    const QRect page(0, 0, DotsFromMicrometres(Rounded(printable.width() * 1000), dpi, DotRounding::Down),
                     DotsFromMicrometres(Rounded(printable.height() * 1000), dpi, DotRounding::Down));
    std::vector<QRect> rects;
    rects.reserve(static_cast<std::size_t>(LabelsPerSheet(stock)));
    for (const LabelPlace& place : LabelPlaces(stock)) {
        const int left = DotsFromMicrometres(place.x - originX, dpi, DotRounding::Up);
        const int top = DotsFromMicrometres(place.y - originY, dpi, DotRounding::Up);
        const int right = DotsFromMicrometres(place.x + stock.width - originX, dpi, DotRounding::Down);
        const int bottom = DotsFromMicrometres(place.y + stock.height - originY, dpi, DotRounding::Down);
        rects.push_back(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & page);
    }
    return rects;
}

QPoint OffsetDots(PrinterOffset offset, int dpi) {
    return {DotsFromMicrometres(offset.x, dpi), DotsFromMicrometres(offset.y, dpi)};
}

StockPages::StockPages(PageDocument& document, const LabelStock& stock, std::vector<std::string> entries,
                       const std::vector<bool>& selected, const LabelSettings& settings, StockRun run,
                       const EntryPlaces& places)
    : StockPages(std::move(entries), selected, PlanSheet(document, stock, EntrySlices(entries, selected), settings, run, places),
                 run) {}

StockPages::StockPages(PageDocument& document, const LabelStock& stock, EntryTexts entries,
                       const LabelSettings& settings, StockRun run, const EntryPlaces& places)
    : StockPages(std::move(entries), PlanSheet(document, stock, EntrySlices(entries), settings, run, places), run) {}

StockPages::StockPages(EntryTexts&& entries, Plan&& plan, StockRun run)
    : LabelSheet(std::move(entries), std::move(plan.look), std::move(plan.pageSlots), run.start - 1, run.copies) {
    media_ = plan.media;
}

StockPages::StockPages(std::vector<std::string>&& entries, const std::vector<bool>& selected, Plan&& plan,
                       StockRun run)
    : LabelSheet(std::move(entries), selected, std::move(plan.look), std::move(plan.pageSlots), run.start - 1,
                 run.copies) {
    media_ = plan.media;
}

std::vector<QRect> StockPages::LabelRects() const {
    std::vector<QRect> rects;
    rects.reserve(Slots().size());
    for (const LabelSlot& slot : Slots()) rects.push_back(slot.rect);
    return rects;
}
