#include "layout/label_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "layout/entry_slices.h"
#include "layout/label_draw.h"
#include "layout/label_fit.h"
#include "layout/label_symbol.h"
#include "length/printer_dots.h"
#include "page/page_document.h"
#include "symbology/code39.h"
#include "text/app_error.h"

namespace {

constexpr int kCellSpareWidth = 120;   // start and stop characters and the space between labels
constexpr int kCellSpareHeight = 80;   // caption gap, caption and the space between rows
constexpr int kLeastLabelGap = 20;     // less than this between labels and neither scans

// Sizes come from typed numbers and from values of any length: they are worked out in
// 64 bits and saturate rather than wrap, so anything absurd is simply too big for the page.
std::int64_t Times(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return product;
}

std::int64_t Plus(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return sum;
}

struct Widest {
    std::int64_t width = 0;  // in the scale's unit
    std::size_t index = 0;   // list index of the first entry that wide
    std::string value;
};

Widest WidestLabel(const EntrySlices& entries, const LabelSettings& settings, const ElementScale& scale) {
    std::vector<Widest> widest(entries.Slices());
    entries.Walk([&](std::size_t slice, std::size_t i, std::string_view entry) {
        std::string value = SplitEntry(entry).value;
        if (!IsDrawableValue(value)) return;
        const std::int64_t width = SymbolWidth(settings.Symbols(value).size(), scale);
        if (width > widest[slice].width) widest[slice] = {width, i, std::move(value)};
    });
    // The slices in list order: the first entry of the widest, as one walk would find it.
    Widest found;
    for (Widest& w : widest)
        if (w.width > found.width) found = std::move(w);
    return found;
}

// Pixels from the printable area's left edge to the paper's right edge. A quiet zone may
// lie on the unprintable margin, which is blank paper, but not past the paper's edge:
// on a label printed edge to edge the two are one.
std::int64_t PaperRightPixels(const PageDocument& document) {
    const PrinterGeometry& printer = document.Printer();
    const double mm = printer.layout.fullRect(QPageLayout::Millimeter).right() -
                      printer.layout.paintRect(QPageLayout::Millimeter).left();
    const int pixels = DotsFromMicrometres(std::llround(mm * 1000), printer.dpi, DotRounding::Down);
    return std::max<std::int64_t>(document.PrintableWidthPixels(), pixels);
}

// The grid's sizes in one unit, and how the page shows them: everything the fit decides.
struct GridUnits {
    ElementScale scale;
    std::function<std::int64_t(std::int64_t)> fromTenths;  // a length into the unit
    std::function<std::int64_t(std::int64_t)> pixels;      // a position in the unit onto the page
    std::int64_t pageWidth;                                // what the columns divide
    std::int64_t pageHeight;
};

// The classic grid: tenths of a millimetre, shown through Topixel; its columns and rows
// divide the page's size in hundredths as they always have.
GridUnits ClassicUnits(const PageDocument& document, const ElementScale& scale) {
    return {scale, [](std::int64_t tenths) { return tenths; },
            [&document](std::int64_t tenths) { return std::int64_t{document.Topixel(tenths)}; },
            document.FPage->MMWidth() / 10, document.FPage->MMHeight() / 10};
}

// On whole dots the grid is laid out in the printer's dots, each length the nearest.
GridUnits DotUnits(const PageDocument& document, const ElementScale& scale) {
    const int dpi = document.Printer().dpi;
    return {scale, [dpi](std::int64_t tenths) { return std::int64_t{DotsFromTenths(tenths, dpi)}; },
            [](std::int64_t dots) { return dots; }, document.PrintableWidthPixels(),
            document.PrintableHeightPixels()};
}

}  // namespace

namespace {

LabelGrid PlanGrid(const PageDocument& document, const EntrySlices& each, const LabelSettings& settings,
                   const EntryPlaces& places) {
    CheckResolution(document.Printer().dpi, settings.narrowWidth);
    const ElementScale scale = ScaleOf(document, settings);
    const GridUnits units = scale.wholeDots ? DotUnits(document, scale) : ClassicUnits(document, scale);
    const auto& px = units.pixels;
    // What the printer shows of what is drawn: every fit is decided in these pixels.
    const std::int64_t widthPixels = document.PrintableWidthPixels();
    const std::int64_t heightPixels = document.PrintableHeightPixels();
    const std::int64_t paperRight = PaperRightPixels(document);
    const std::int64_t quiet = scale.Quiet();
    const Widest widest = WidestLabel(each, settings, scale);
    // Ink inside the printable area, the quiet zone after it on the paper.
    const auto endsOnPaper = [&](std::int64_t left) {
        return px(Plus(left, widest.width)) <= widthPixels &&
               px(Plus(Plus(left, widest.width), quiet)) <= paperRight;
    };
    // The first label's quiet zone lies inside the printable area too.
    const std::int64_t top = units.fromTenths(kGridMargin);
    const std::int64_t margin = std::max<std::int64_t>(top, quiet);

    // A label that not even a column of its own can hold, quiet zones included, would
    // be cut at the paper's edge or scan badly there.
    if (widest.width > 0 && !endsOnPaper(margin))
        ThrowTooWide(PlaceOf(places, widest.index), widest.value);

    // A check character takes a character's room of its own.
    const std::int64_t characters =
        Times(SymbolWidth(1, scale) + scale.narrow, std::int64_t{settings.maxChars} + (settings.checkCharacter ? 1 : 0));
    std::int64_t cellWidth = Plus(characters, units.fromTenths(kCellSpareWidth));
    const std::int64_t cellHeight = units.fromTenths(Plus(settings.barHeight, kCellSpareHeight));
    if (cellWidth <= 0 || cellWidth > units.pageWidth || Plus(settings.barHeight, kCellSpareHeight) == 0)
        throw AppError("Division by zero");
    // A label that runs into the next one makes neither scan: give the widest room. On
    // whole dots the room is a whole quiet zone.
    if (cellWidth - widest.width < (scale.wholeDots ? quiet : kLeastLabelGap)) cellWidth = widest.width + quiet;
    // The widest label fits on its own (above), so one column always stays.
    std::int64_t columns = std::max<std::int64_t>(1, units.pageWidth / cellWidth);
    // Nor may the last column's labels run past the printable area, or their quiet zones
    // past the paper.
    while (columns > 1 && !endsOnPaper(margin + cellWidth * (columns - 1))) --columns;

    // Rows 0 to page height div cell height, unless the last of them would end below the page.
    const std::int64_t rows = cellHeight > 0 ? units.pageHeight / cellHeight : 0;
    const int captionHeight = CaptionHeight(document);
    const std::int64_t barHeight = units.fromTenths(settings.barHeight);
    const std::int64_t captionGap = units.fromTenths(kCaptionGap);
    const auto bottomPixel = [&](std::int64_t row) -> std::int64_t {
        const std::int64_t barsTop = Plus(top, Times(cellHeight, row));
        if (!settings.printCaption) return px(Plus(barsTop, barHeight));
        return Plus(px(Plus(barsTop, Plus(barHeight, captionGap))), captionHeight);
    };
    std::int64_t lastRow = rows;
    while (lastRow > 0 && bottomPixel(lastRow) > heightPixels) --lastRow;
    if (bottomPixel(0) > heightPixels) ThrowTooTall(settings.barHeight);

    LabelGrid grid{};
    grid.cellWidth = static_cast<int>(cellWidth);  // within the page by now
    grid.cellHeight = static_cast<int>(cellHeight);
    grid.columns = static_cast<int>(columns);
    grid.lastRow = static_cast<int>(lastRow);
    grid.left = static_cast<int>(margin);
    grid.top = static_cast<int>(top);
    grid.inDots = scale.wholeDots;
    return grid;
}

}  // namespace

LabelGrid PlanLabelGrid(const PageDocument& document, const std::vector<std::string>& entries,
                        const std::vector<bool>& selected, const LabelSettings& settings,
                        const EntryPlaces& places) {
    return PlanGrid(document, EntrySlices(entries, selected), settings, places);
}

LabelGrid PlanLabelGrid(const PageDocument& document, const EntryTexts& entries, const LabelSettings& settings,
                        const EntryPlaces& places) {
    return PlanGrid(document, EntrySlices(entries), settings, places);
}

std::vector<LabelSlot> GridSlots(const PageDocument& document, const LabelGrid& grid) {
    std::vector<LabelSlot> pageSlots;
    pageSlots.reserve(static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.lastRow + 1));
    for (int row = 0; row <= grid.lastRow; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            LabelSlot slot;
            slot.row = row;
            slot.column = column;
            const int x = grid.left + grid.cellWidth * column, y = grid.top + grid.cellHeight * row;
            if (grid.inDots) {
                slot.rect = QRect(x, y, grid.cellWidth, grid.cellHeight);
            } else {
                slot.tenths = QPoint(x, y);
                const int left = document.Topixel(std::int64_t{x} + document.FOffsetX);
                const int top = document.Topixel(std::int64_t{y} + document.FOffsetY);
                slot.rect = QRect(QPoint(left, top),
                                  QPoint(document.Topixel(std::int64_t{x} + grid.cellWidth + document.FOffsetX) - 1,
                                         document.Topixel(std::int64_t{y} + grid.cellHeight + document.FOffsetY) - 1));
            }
            pageSlots.push_back(slot);
        }
    return pageSlots;
}
