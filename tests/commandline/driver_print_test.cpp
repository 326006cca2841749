// varrick-labels --printer --stock on queues of real drivers CUPS ships, as PDF (the ZPL
// driver's queue too, for those who keep printing through it): what each driver's
// filter writes in its printer's language read back dot by dot, every label read from the
// dots where it lies on the paper, and every bar and space measured in the printer's dots.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "commandline/queue_job.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/dymo_stream.h"
#include "support/label_readback.h"
#include "support/pcl_stream.h"
#include "support/print_service.h"
#include "support/template_database.h"
#include "support/zpl_stream.h"

namespace {

// PCL names its own resolution.
DeviceRaster ReadPcl(const std::string& device, int) { return ReadPclStream(device); }

struct DriverCase {
    const char* queue;
    int dpi;
    DeviceRaster (*read)(const std::string& device, int dpi);
    const char* product;
    int narrow;      // tenths of a millimetre
    int narrowDots;  // the nearest whole dots
};

const DriverCase kDrivers[] = {
    {"VarrickSampleZebra203", 203, ReadZplStream, "Dymo 99012", 2, 2},  // a custom size, turned
    {"VarrickSampleZebra203", 203, ReadZplStream, "Dymo 99012", 3, 2},
    // The size the driver lists, 2 and 14.9 pt inside each edge: between two dots.
    {"VarrickSampleDymo300", 300, ReadDymoStream, "Dymo 99012", 2, 2},
    {"VarrickSampleDymo300", 300, ReadDymoStream, "Dymo 99012", 3, 4},
    {"VarrickSampleLaserJet300", 300, ReadPcl, "Avery L7160", 2, 2},  // A4 sheets, inside the driver's margins
    {"VarrickSampleLaserJet300", 300, ReadPcl, "Avery 5160", 3, 4},   // Letter, not the queue's default
};

}  // namespace

class DriverQueue : public RasterQueueTest {};

// A sheet and a single label a page, each product on its own paper as one job: every page
// the paper asked for, every label read where the product puts it, every narrow element
// the same whole number of the printer's dots and every wide one three times it.
TEST_F(DriverQueue, EveryLabelReadsBackFromThePrintersDotsOnWholeDotsOnThePaperAskedFor) {
    const StockCatalogue catalogue(StockFolders());
    if (catalogue.Search("Avery L7160").empty()) return MissingTemplates("Avery L7160");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const DriverCase& c : kDrivers) {
        SCOPED_TRACE(std::string(c.queue) + " " + c.product + " narrow " + std::to_string(c.narrow));
        const LabelStock& stock = catalogue.Stock(c.product);
        std::vector<std::string> values;
        std::string list;
        for (int i = 0; i < LabelsPerSheet(stock) + 2; ++i) {
            values.push_back('D' + std::to_string(300 + 7 * i) + (i % 2 ? "-Z" : ""));
            list += values.back() + "\n";
        }
        const std::string path = dir.filePath("list.txt").toStdString();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << list;
        const std::string device = rasterDir + "/" + c.queue + ".out";
        std::remove(device.c_str());

        ASSERT_NO_FATAL_FAILURE(PrintOneJob(
            service, {"--printer", c.queue, "--format", "pdf", "--stock", c.product, "--narrow",
                      std::to_string(c.narrow), path}));
        const DeviceRaster raster = c.read(device, c.dpi);
        ASSERT_FALSE(raster.pages.empty());
        EXPECT_EQ(raster.dpiAcross, c.dpi);
        // Every page is the product's paper inside the driver's margins, to the point a driver
        // rounds a size to.
        const auto micrometres = [](double points) { return static_cast<Micrometres>(std::lround(points * 25400 / 72)); };
        const Micrometres left = micrometres(raster.origin.x()), top = micrometres(raster.origin.y());
        for (const QImage& page : raster.pages) {
            EXPECT_NEAR(page.width(), (stock.paperWidth - 2 * left) * c.dpi / 25400.0, c.dpi / 72.0 + 1);
            EXPECT_NEAR(page.height(), (stock.paperHeight - 2 * top) * c.dpi / 25400.0, c.dpi / 72.0 + 1);
        }
        const LabelsRead read = ReadLabels(raster, stock, static_cast<int>(values.size()), left, top);
        ASSERT_EQ(read.symbols.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(read.symbols[i], std::vector<std::string>{values[i]}) << "label " << i + 1;
        EXPECT_EQ(read.widths, (std::set<int>{c.narrowDots, 3 * c.narrowDots}));
    }
}
