#include "layout/label_layout.h"

#include <algorithm>

#include "page/page_document.h"
#include "platform/app_error.h"
#include "platform/big5.h"
#include "symbology/code39.h"
#include "symbology/element_walk.h"

namespace {

constexpr int kCellSpareWidth = 120;   // start and stop characters and the space between labels
constexpr int kCellSpareHeight = 80;   // caption gap, caption and the space between rows
constexpr int kLeastLabelGap = 20;     // less than this between labels and neither scans
constexpr int kQuietZoneNarrows = 10;
constexpr std::uint32_t kBlack = 0;

int CharacterWidth(int narrow) { return 3 * (3 * narrow) + 7 * narrow; }

int LabelWidth(std::size_t symbolCount, int narrow) {
    return static_cast<int>(symbolCount) * CharacterWidth(narrow) - narrow;
}

int WidestLabel(const std::vector<std::string>& entries, const std::vector<bool>& selected,
                const LabelSettings& settings) {
    int widest = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i >= selected.size() || !selected[i]) continue;
        const std::string value = SplitEntry(entries[i]).value;
        if (!IsDrawableValue(value)) continue;
        widest = std::max(widest, LabelWidth(EncodeValue(value, settings.edition).size(), settings.narrowWidth));
    }
    return widest;
}

}  // namespace

LabelGrid PlanLabelGrid(const PageDocument& document, const std::vector<std::string>& entries,
                        const std::vector<bool>& selected, const LabelSettings& settings) {
    const int narrow = settings.narrowWidth;
    LabelGrid grid{};
    grid.cellWidth = CharacterWidth(narrow) * settings.maxChars + kCellSpareWidth;
    grid.cellHeight = settings.barHeight + kCellSpareHeight;
    const int pageWidth = document.FPage->MMWidth();    // hundredths of a millimetre
    const int pageHeight = document.FPage->MMHeight();

    // A label that runs into the next one makes neither scan: give the widest room.
    const int widest = WidestLabel(entries, selected, settings);
    if (grid.cellWidth - widest < kLeastLabelGap)
        grid.cellWidth = widest + kQuietZoneNarrows * narrow;

    grid.columns = pageWidth / (grid.cellWidth * 10);
    if (grid.columns == 0 || grid.cellHeight == 0)
        throw AppError("Division by zero");
    // Nor may the last column's labels run past the printable area's right edge.
    while (grid.columns > 1 && kGridMargin + grid.cellWidth * (grid.columns - 1) + widest > pageWidth / 10)
        --grid.columns;

    // Rows 0 to pageHeight div cell height, unless the last of them would end below the page.
    const int rows = pageHeight / (grid.cellHeight * 10);
    int labelHeight = settings.barHeight;
    if (settings.printCaption) {
        const int captionPixels = document.TextExtent(Big5("金")).height();
        labelHeight += kCaptionGap + (captionPixels * 10 + PixelsPerMM - 1) / std::max(1, PixelsPerMM);
    }
    grid.lastRow = rows;
    while (grid.lastRow > 0 && kGridMargin + grid.cellHeight * grid.lastRow + labelHeight > pageHeight / 10)
        --grid.lastRow;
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
    for (const Bar& bar : run.bars)
        document.sd_FillRect(bar.x, Y, bar.x + bar.width, Y + settings.barHeight, kBlack);
    if (settings.printCaption)
        document.sd_print(X, Y + settings.barHeight + kCaptionGap, caption, 0, 0);
    MarkLabel(document, split.value, symbols, run, Y, settings, place);
}
