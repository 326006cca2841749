#include "support/label_readback.h"

#include <QTransform>
#include <utility>

#include "layout/stock_pages.h"
#include "support/page_fixture.h"
#include "support/stock_table.h"

namespace {

// The widths of the dark and light runs between the first and the last dark dot of a row
// of an area.
std::vector<int> Runs(const QImage& page, int y, const QRect& area) {
    std::vector<int> runs;
    const uchar* row = page.constScanLine(y);
    int x = area.left(), last = area.right();
    while (x <= last && row[x] != 0) ++x;
    while (last >= x && row[last] != 0) --last;
    while (x <= last) {
        const uchar kind = row[x];
        int width = 0;
        while (x <= last && row[x] == kind) ++x, ++width;
        runs.push_back(width);
    }
    return runs;
}

// The row of an area that crosses most bars: one through the symbol, not its caption.
int BarRow(const QImage& page, const QRect& area) {
    int best = area.top();
    std::size_t most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (const std::size_t n = Runs(page, y, area).size(); n > most) most = n, best = y;
    return best;
}

// How many dots tall the first bar crossing row y of an area is.
int BarHeight(const QImage& page, int y, const QRect& area) {
    const uchar* row = page.constScanLine(y);
    int x = area.left();
    while (x <= area.right() && row[x] != 0) ++x;
    if (x > area.right()) return 0;
    int top = y, bottom = y;
    while (top > area.top() && page.constScanLine(top - 1)[x] == 0) --top;
    while (bottom < area.bottom() && page.constScanLine(bottom + 1)[x] == 0) ++bottom;
    return bottom - top + 1;
}

}  // namespace

LabelsRead ReadLabels(const DeviceRaster& raster, const LabelStock& stock, int labels, Micrometres originX,
                      Micrometres originY) {
    LabelsRead read;
    const bool turned = TurnsLabel(stock);
    // Turned back, the device's margins trade places (a driver's are the same either side).
    if (turned) std::swap(originX, originY);
    const std::vector<LabelArea> areas = LabelAreas(LaidOut(stock), raster.dpiAcross, originX, originY);
    const int perSheet = LabelsPerSheet(stock);
    for (std::size_t n = 0; n < raster.pages.size(); ++n) {
        const QImage& device = raster.pages[n];
        const QImage page =
            turned ? device.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_Grayscale8) : device;
        for (int i = 0; i < perSheet && static_cast<int>(read.symbols.size()) < labels; ++i) {
            const QRect rect = areas[static_cast<std::size_t>(i)].Rect() & page.rect();
            read.symbols.push_back(DecodeRegion(page, rect));
            const int y = BarRow(page, rect);
            for (const int w : Runs(page, y, rect)) read.widths.insert(w);
            read.barHeights.insert(BarHeight(page, y, rect));
        }
    }
    return read;
}
