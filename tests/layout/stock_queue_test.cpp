// Label stock printed on raster queues of the private print service: the driver's own dots
// read back label by label, each cropped to where its label lies on the paper.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QPrinter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "layout/label_symbol.h"
#include "layout/stock_pages.h"
#include "page/page_document.h"
#include "printing/page_printing.h"
#include "printing/printer.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/device_raster.h"
#include "support/label_readback.h"
#include "support/print_service.h"
#include "support/stock_table.h"
#include "support/template_database.h"
#include "text/big5.h"
#include "printing/queue_paper.h"
#include "printing/stock_paper.h"

class StockOnRasterQueue : public RasterQueueTest {};

// Every product of the table, on the queue of its resolution as one job: the device's pages
// are the product's paper, each label reads back cropped to its own place, every narrow
// element is the same whole number of dots and every wide one three times it.
TEST_F(StockOnRasterQueue, EveryLabelReadsBackFromTheDevicesDotsCroppedToItsPlace) {
    const StockCatalogue catalogue(StockFolders());
    if (catalogue.Search("Avery L7160").empty()) return MissingTemplates("Avery L7160");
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
        EXPECT_EQ(raster.pages[0].height() > raster.pages[0].width(), stock.paperHeight > stock.paperWidth);
        const int narrow = NarrowDots(settings.narrowWidth, c.dpi);
        const LabelsRead read = ReadLabels(raster, stock, static_cast<int>(entries.size()), left, top);
        ASSERT_EQ(read.symbols.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(read.symbols[i], std::vector<std::string>{'Q' + std::to_string(200 + i)}) << "label " << i + 1;
        // 7.6 mm bars within half a dot of it. The print service's renderer makes the page a
        // whole number of points tall, cut down, which moves every row of paper whose height
        // falls between two points (A4's 841.89, or 36 mm across a turned label) by a fraction of a dot: there a bar prints
        // one dot taller, which no layout can know of.
        ASSERT_EQ(read.barHeights.size(), 1u);
        const int barDots = *read.barHeights.begin();
        const auto wholePoints = [](Micrometres length) {
            const double points = length * 72 / 25400.0;
            return std::abs(points - std::round(points)) < 1e-3;
        };
        const int slack = wholePoints(stock.paperWidth) && wholePoints(stock.paperHeight) ? 0 : 1;
        EXPECT_LE(std::abs(barDots * 25.4 / c.dpi - settings.barHeight / 10.0), 25.4 / c.dpi * (0.5 + slack))
            << barDots << " dots";
        const std::set<int>& widths = read.widths;
        // A driver whose margin ends between two dots (a quarter inch at 203 dpi) moves the
        // whole page by the fraction it rounds away, which no layout can know of.
        const auto whole = [&](double points) { return std::fmod(points * c.dpi, 72.0) == 0; };
        if (whole(raster.origin.x()) && whole(raster.origin.y())) {
            EXPECT_EQ(widths, (std::set<int>{narrow, 3 * narrow}));
        }
    }
}
