#include "layout/label_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/label_fit.h"
#include "layout/label_symbol.h"
#include "page/page_document.h"
#include "symbology/code39.h"
#include "symbology/element_walk.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

constexpr int kCellSpareWidth = 120;   // start and stop characters and the space between labels
constexpr int kCellSpareHeight = 80;   // caption gap, caption and the space between rows
constexpr int kLeastLabelGap = 20;     // less than this between labels and neither scans
constexpr std::uint32_t kBlack = 0;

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
};

Widest WidestLabel(const std::vector<std::string>& entries, const std::vector<bool>& selected,
                   const LabelSettings& settings, const ElementScale& scale) {
    Widest widest;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i >= selected.size() || !selected[i]) continue;
        const std::string value = SplitEntry(entries[i]).value;
        if (!IsDrawableValue(value)) continue;
        const std::int64_t width = SymbolWidth(EncodeValue(value, settings.edition).size(), scale);
        if (width > widest.width) widest = {width, i};
    }
    return widest;
}

// The fewest tenths of a millimetre that Topixel turns into at least `dots` pixels.
std::int64_t TenthsCovering(const PageDocument& document, std::int64_t dots) {
    std::int64_t low = 0;
    std::int64_t high = std::int64_t{1} << 35;
    while (low < high) {
        const std::int64_t mid = low + (high - low) / 2;
        if (document.Topixel(mid) >= dots)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

// Pixels from the printable area's left edge to the paper's right edge. A quiet zone may
// lie on the unprintable margin, which is blank paper, but not past the paper's edge:
// on a label printed edge to edge the two are one.
std::int64_t PaperRightPixels(const PageDocument& document) {
    const PrinterGeometry& printer = document.Printer();
    const double mm = printer.layout.fullRect(QPageLayout::Millimeter).right() -
                      printer.layout.paintRect(QPageLayout::Millimeter).left();
    const auto pixels = static_cast<std::int64_t>(std::floor(mm * printer.dpi / 25.4 + 1e-6));
    return std::max<std::int64_t>(document.PrintableWidthPixels(), pixels);
}

}  // namespace

LabelGrid PlanLabelGrid(const PageDocument& document, const std::vector<std::string>& entries,
                        const std::vector<bool>& selected, const LabelSettings& settings,
                        const EntryPlaces& places) {
    CheckResolution(document.Printer().dpi, settings.narrowWidth);
    const ElementScale scale = ScaleOf(document, settings);
    const std::int64_t pageWidth = document.FPage->MMWidth();    // hundredths of a millimetre
    const std::int64_t pageHeight = document.FPage->MMHeight();
    // What the printer shows of what Topixel draws: every fit is decided in these pixels.
    const std::int64_t widthPixels = document.PrintableWidthPixels();
    const std::int64_t heightPixels = document.PrintableHeightPixels();
    const std::int64_t paperRight = PaperRightPixels(document);
    // Widths on whole dots take the fewest tenths that hold them, so that the grid, laid
    // out in tenths, leaves them their dots.
    const auto tenths = [&](std::int64_t width) { return scale.wholeDots ? TenthsCovering(document, width) : width; };
    const std::int64_t quiet = tenths(scale.Quiet());
    const Widest widest = WidestLabel(entries, selected, settings, scale);
    const std::int64_t widestWidth = tenths(widest.width);
    // Ink inside the printable area, the quiet zone after it on the paper.
    const auto endsOnPaper = [&](std::int64_t left) {
        return document.Topixel(Plus(left, widestWidth)) <= widthPixels &&
               document.Topixel(Plus(Plus(left, widestWidth), quiet)) <= paperRight;
    };
    // The first label's quiet zone lies inside the printable area too.
    const std::int64_t margin = std::max<std::int64_t>(kGridMargin, quiet);

    // A label that not even a column of its own can hold, quiet zones included, would
    // be cut at the paper's edge or scan badly there.
    if (widest.width > 0 && !endsOnPaper(margin))
        ThrowTooWide(PlaceOf(places, widest.index),
                     SplitEntry(entries[widest.index]).value);

    const std::int64_t characters = tenths(Times(SymbolWidth(1, scale) + scale.narrow, settings.maxChars));
    std::int64_t cellWidth = Plus(characters, kCellSpareWidth);
    const std::int64_t cellHeight = Plus(settings.barHeight, kCellSpareHeight);
    if (cellWidth <= 0 || Times(cellWidth, 10) > pageWidth || cellHeight == 0)
        throw AppError("Division by zero");
    // A label that runs into the next one makes neither scan: give the widest room. On
    // whole dots the room is a whole quiet zone.
    if (cellWidth - widestWidth < (scale.wholeDots ? quiet : kLeastLabelGap))
        cellWidth = widestWidth + quiet;
    // The widest label fits on its own (above), so one column always stays.
    std::int64_t columns = std::max<std::int64_t>(1, pageWidth / Times(cellWidth, 10));
    // Nor may the last column's labels run past the printable area, or their quiet zones
    // past the paper.
    while (columns > 1 && !endsOnPaper(margin + cellWidth * (columns - 1)))
        --columns;

    // Rows 0 to pageHeight div cell height, unless the last of them would end below the page.
    const std::int64_t rows = cellHeight > 0 ? pageHeight / Times(cellHeight, 10) : 0;
    const int captionHeight = document.TextExtentAt(Big5("金"), kCaptionPoints).height();
    const auto bottomPixel = [&](std::int64_t row) -> std::int64_t {
        const std::int64_t barsTop = Plus(kGridMargin, Times(cellHeight, row));
        if (!settings.printCaption) return document.Topixel(Plus(barsTop, settings.barHeight));
        const std::int64_t captionTop = document.Topixel(Plus(barsTop, settings.barHeight + std::int64_t{kCaptionGap}));
        return captionTop + captionHeight;
    };
    std::int64_t lastRow = rows;
    while (lastRow > 0 && bottomPixel(lastRow) > heightPixels)
        --lastRow;
    if (bottomPixel(0) > heightPixels)
        ThrowTooTall(settings.barHeight);

    LabelGrid grid{};
    grid.cellWidth = static_cast<int>(cellWidth);  // within the page by now
    grid.cellHeight = static_cast<int>(cellHeight);
    grid.columns = static_cast<int>(columns);
    grid.lastRow = static_cast<int>(lastRow);
    grid.left = static_cast<int>(margin);
    return grid;
}

void LayoutLabels(PageDocument& document, const std::vector<std::string>& entries,
                  const std::vector<bool>& selected, const LabelSettings& settings) {
    document.sd_FontSize(kCaptionPoints);
    const LabelGrid grid = PlanLabelGrid(document, entries, selected, settings);
    int n = 0;
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= selected.size() || !selected[i]) continue;
        if (n / grid.columns > grid.lastRow) {
            document.Newpage();
            n = 0;
        }
        DrawLabel(document, entries[i], grid.cellWidth * (n % grid.columns) + grid.left,
                  grid.cellHeight * (n / grid.columns) + kGridMargin, settings, {n / grid.columns, n % grid.columns});
        ++n;
    }
}

void DrawLabel(PageDocument& document, std::string_view entry, int X, int Y, const LabelSettings& settings,
               GridPlace place) {
    const SplitResult split = SplitEntry(entry);
    const std::string caption = CaptionText(split.value, split.description, PageTarget, settings.caption);
    if (!IsDrawableValue(split.value)) return;
    const std::string symbols = EncodeValue(split.value, settings.edition);
    const LabelSymbol symbol = PlaceSymbol(document, symbols, X, ScaleOf(document, settings));
    const int top = document.Topixel(std::int64_t{Y} + document.FOffsetY);
    const int bottom = document.Topixel(std::int64_t{Y} + settings.barHeight + document.FOffsetY);
    // Each character's bars recur wherever the character does: one stamp each.
    std::size_t next = 0;
    for (const std::size_t end : symbol.characterEnds) {
        for (; next < end; ++next) {
            const Bar& bar = symbol.bars[next];
            document.FillDots(bar.x, top, bar.x + bar.width, bottom, kBlack);
        }
        document.EndStamp();
    }
    if (settings.printCaption)
        document.sd_print(X, Y + settings.barHeight + kCaptionGap, caption, 0, 0);
    MarkLabel(document, split.value, symbols, symbol, Y, settings, place);
}
