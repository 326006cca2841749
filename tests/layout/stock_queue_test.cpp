// Label stock printed on raster queues of the private print service: the driver's own dots
// read back label by label, each cropped to where its label lies on the paper.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTransform>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "layout/label_symbol.h"
#include "layout/stock_pages.h"
#include "page/page_document.h"
#include "page/page_printing.h"
#include "printing/print_service.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/device_raster.h"
#include "support/image_probe.h"
#include "support/page_fixture.h"
#include "support/print_service.h"
#include "support/stock_table.h"
#include "text/big5.h"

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

}  // namespace

class StockOnRasterQueue : public RasterQueueTest {};

// Every product of the table, on the queue of its resolution as one job: the device's pages
// are the product's paper, each label reads back cropped to its own place, every narrow
// element is the same whole number of dots and every wide one three times it.
TEST_F(StockOnRasterQueue, EveryLabelReadsBackFromTheDevicesDotsCroppedToItsPlace) {
    const StockCatalogue catalogue(StockFolders());
    if (catalogue.Search("Avery L7160").empty()) GTEST_SKIP() << "glabels-data is not installed";
    const LabelStock roll = RollLabel();
    LabelSettings settings;
    settings.narrowWidth = 2;
    for (const StockTableCase& c : StockTable()) {
        const std::string what = std::string(c.product) + " at " + std::to_string(c.dpi) + " dpi";
        SCOPED_TRACE(what);
        const LabelStock& stock = c.product == std::string(kRollLabel) ? roll : catalogue.Stock(c.product);
        const int perSheet = LabelsPerSheet(stock);
        std::vector<std::string> entries;
        for (int i = 0; i < perSheet + 3; ++i) entries.push_back('Q' + std::to_string(200 + i) + Big5(";庫"));

        const std::string queueName = "VarrickRaster" + std::to_string(c.dpi);
        const std::string device = rasterDir + "/" + queueName + ".ras";
        std::remove(device.c_str());
        // As varrick-labels --stock --printer does it.
        const std::unique_ptr<QPrinter> queue = OpenPrintQueue(queueName);
        PageDocument document(PutOnStockPaper(*queue, stock));
        ASSERT_EQ(document.Printer().dpi, c.dpi);
        document.MakePagesFrom(std::make_unique<StockPages>(document, stock, entries,
                                                            std::vector<bool>(entries.size(), true), settings),
                               1);
        const int pages = static_cast<int>(document.FPages.size());
        const SpoolWatch watch(service);
        ASSERT_TRUE(PrintPages(document, *queue, 1, pages));
        const auto jobs = watch.NewJobs();
        ASSERT_EQ(jobs.size(), 1u);
        ASSERT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);

        const DeviceRaster raster = ReadDeviceRaster(device);
        ASSERT_EQ(static_cast<int>(raster.pages.size()), pages);
        EXPECT_EQ(raster.dpiAcross, c.dpi);
        // The paper inside the driver's margins, to the point the raster's header rounds it down to.
        const auto micrometres = [](double points) { return static_cast<Micrometres>(std::lround(points * 25400 / 72)); };
        const Micrometres left = micrometres(raster.origin.x()), top = micrometres(raster.origin.y());
        EXPECT_NEAR(raster.pages[0].width(), (stock.paperWidth - 2 * left) * c.dpi / 25400.0, c.dpi / 72.0 + 1);
        EXPECT_NEAR(raster.pages[0].height(), (stock.paperHeight - 2 * top) * c.dpi / 25400.0, c.dpi / 72.0 + 1);
        // A label taller than wide comes out upright, its barcode along it: turned back, its
        // dots are the page as laid out.
        const bool turned = TurnsLabel(stock);
        EXPECT_EQ(raster.pages[0].height() > raster.pages[0].width(), stock.paperHeight > stock.paperWidth);
        const std::vector<LabelArea> areas = LabelAreas(LaidOut(stock), c.dpi, left, top);
        const int narrow = NarrowDots(settings.narrowWidth, c.dpi);
        std::set<int> widths;
        for (int n = 1; n <= pages; ++n) {
            const QImage& device = raster.pages[static_cast<std::size_t>(n - 1)];
            const QImage page =
                turned ? device.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_Grayscale8) : device;
            for (int i = 0; i < perSheet; ++i) {
                const int entry = (n - 1) * perSheet + i;
                if (entry >= static_cast<int>(entries.size())) break;
                const QRect rect = areas[static_cast<std::size_t>(i)].Rect() & page.rect();
                EXPECT_EQ(DecodeRegion(page, rect), std::vector<std::string>{'Q' + std::to_string(200 + entry)})
                    << "page " << n << ", label " << i + 1;
                for (const int w : Runs(page, BarRow(page, rect), rect)) widths.insert(w);
            }
        }
        // A driver whose margin ends between two dots (a quarter inch at 203 dpi) moves the
        // whole page by the fraction it rounds away, which no layout can know of.
        const auto whole = [&](double points) { return std::fmod(points * c.dpi, 72.0) == 0; };
        if (whole(raster.origin.x()) && whole(raster.origin.y())) {
            EXPECT_EQ(widths, (std::set<int>{narrow, 3 * narrow}));
        }
    }
}
