#include "layout/label_layout.h"

#include <algorithm>
#include <limits>

#include "layout/label_fit.h"
#include "page/page_document.h"
#include "symbology/code39.h"
#include "symbology/element_walk.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

constexpr int kCellSpareWidth = 120;   // start and stop characters and the space between labels
constexpr int kCellSpareHeight = 80;   // caption gap, caption and the space between rows
constexpr int kLeastLabelGap = 20;     // less than this between labels and neither scans
constexpr int kQuietZoneNarrows = 10;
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

std::int64_t CharacterWidth(int narrow) { return Plus(Times(3, Times(3, narrow)), Times(7, narrow)); }

std::int64_t LabelWidth(std::size_t symbolCount, int narrow) {
    return Plus(Times(static_cast<std::int64_t>(symbolCount), CharacterWidth(narrow)), -std::int64_t{narrow});
}

struct Widest {
    std::int64_t width = 0;
    std::size_t index = 0;  // list index of the first entry that wide
};

Widest WidestLabel(const std::vector<std::string>& entries, const std::vector<bool>& selected,
                   const LabelSettings& settings) {
    Widest widest;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i >= selected.size() || !selected[i]) continue;
        const std::string value = SplitEntry(entries[i]).value;
        if (!IsDrawableValue(value)) continue;
        const std::int64_t width = LabelWidth(EncodeValue(value, settings.edition).size(), settings.narrowWidth);
        if (width > widest.width) widest = {width, i};
    }
    return widest;
}

}  // namespace

LabelGrid PlanLabelGrid(const PageDocument& document, const std::vector<std::string>& entries,
                        const std::vector<bool>& selected, const LabelSettings& settings) {
    const int narrow = settings.narrowWidth;
    CheckResolution(document.Printer().dpi, narrow);
    const std::int64_t pageWidth = document.FPage->MMWidth();    // hundredths of a millimetre
    const std::int64_t pageHeight = document.FPage->MMHeight();
    // What the printer shows of what Topixel draws: every fit is decided in these pixels.
    const std::int64_t widthPixels = document.PrintableWidthPixels();
    const std::int64_t heightPixels = document.PrintableHeightPixels();

    // A label that not even a column of its own can hold would be cut at the paper's edge.
    const Widest widest = WidestLabel(entries, selected, settings);
    if (widest.width > 0 && document.Topixel(Plus(kGridMargin, widest.width)) > widthPixels)
        ThrowTooWide(widest.index + 1, SplitEntry(entries[widest.index]).value);

    std::int64_t cellWidth = Plus(Times(CharacterWidth(narrow), settings.maxChars), kCellSpareWidth);
    const std::int64_t cellHeight = Plus(settings.barHeight, kCellSpareHeight);
    if (cellWidth <= 0 || Times(cellWidth, 10) > pageWidth || cellHeight == 0)
        throw AppError("Division by zero");
    // A label that runs into the next one makes neither scan: give the widest room.
    if (cellWidth - widest.width < kLeastLabelGap)
        cellWidth = widest.width + Times(kQuietZoneNarrows, narrow);
    // The widest label fits on its own (above), so one column always stays.
    std::int64_t columns = std::max<std::int64_t>(1, pageWidth / Times(cellWidth, 10));
    // Nor may the last column's labels run past the printable area's right edge.
    while (columns > 1 && document.Topixel(Plus(kGridMargin + cellWidth * (columns - 1), widest.width)) > widthPixels)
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
        DrawLabel(document, entries[i], grid.cellWidth * (n % grid.columns) + kGridMargin,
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
    const BarRun run = WalkElements(symbols, settings.narrowWidth, 3 * settings.narrowWidth, X);
    // Each character's bars recur wherever the character does: one stamp each.
    std::size_t next = 0;
    for (const std::size_t end : run.characterEnds) {
        for (; next < end; ++next)
            document.sd_FillRect(run.bars[next].x, Y, run.bars[next].x + run.bars[next].width, Y + settings.barHeight,
                                 kBlack);
        document.EndStamp();
    }
    if (settings.printCaption)
        document.sd_print(X, Y + settings.barHeight + kCaptionGap, caption, 0, 0);
    MarkLabel(document, split.value, symbols, run, Y, settings, place);
}
