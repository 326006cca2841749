// varrick-labels --printer on raster queues whose driver writes its dots to a file: every
// label read back from the device's own dots, and every bar and space measured in them.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "commandline/labels_command.h"
#include "commandline/queue_job.h"
#include "printing/printer.h"
#include "printing/queue_resolution.h"
#include "support/device_raster.h"
#include "support/dymo_stream.h"
#include "support/image_probe.h"
#include "support/print_service.h"

namespace {

// One row across a line of labels: the widths of its dark and light runs, left to right,
// starting with the first dark one.
std::vector<int> RunsAcross(const QImage& page, int y) {
    std::vector<int> runs;
    const uchar* row = page.constScanLine(y);
    int x = 0;
    while (x < page.width() && row[x] != 0) ++x;
    while (x < page.width()) {
        const uchar kind = row[x];
        int width = 0;
        while (x < page.width() && row[x] == kind) ++x, ++width;
        if (x < page.width() || kind == 0) runs.push_back(width);
    }
    return runs;
}

// Each line of labels as the band of rows its bars cross (the labels carry no caption).
struct BarBand {
    int middle;  // the row through its middle
    int height;  // its rows: how tall the bars are
};

std::vector<BarBand> BarBands(const QImage& page) {
    std::vector<BarBand> bands;
    int bandStart = -1;
    for (int y = 0; y <= page.height(); ++y) {
        const bool bars = y < page.height() && RunsAcross(page, y).size() > 40;
        if (bars && bandStart < 0) bandStart = y;
        if (!bars && bandStart >= 0) {
            bands.push_back({(bandStart + y) / 2, y - bandStart});
            bandStart = -1;
        }
    }
    return bands;
}

struct Measured {
    std::set<int> bars, spaces;  // the widths seen, in dots
    int symbols = 0;
};

// Splits a row's runs into symbols at light runs of a quiet zone's width or more and
// collects every element's width.
void MeasureRow(const std::vector<int>& runs, int quiet, Measured& seen) {
    bool inSymbol = false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const bool dark = i % 2 == 0;
        if (!dark && runs[i] >= quiet) {
            inSymbol = false;
            continue;
        }
        if (!inSymbol) ++seen.symbols;
        inSymbol = true;
        (dark ? seen.bars : seen.spaces).insert(runs[i]);
    }
}

// CUPS raster names its own resolution.
DeviceRaster ReadRaster(const std::string& device, int) { return ReadDeviceRaster(device); }

std::string Widths(const std::set<int>& widths) {
    std::ostringstream text;
    for (const int w : widths) text << (text.tellp() > 0 ? "/" : "") << w;
    return text.str();
}

}  // namespace

class RasterQueue : public RasterQueueTest {};

// At the smallest narrow width each resolution allows, and the default one: each narrow
// element one whole number of dots (the nearest to its width), each wide three times it.
TEST_F(RasterQueue, EveryLabelReadsFromTheDevicesDotsWithNarrowAndWideElementsOnWholeDots) {
    struct Case {
        const char* queue;
        int dpi;
        int narrow;      // tenths of a millimetre
        int narrowDots;  // the nearest whole dots
        const char* device = ".ras";
        DeviceRaster (*read)(const std::string& device, int dpi) = ReadRaster;
    };
    const Case cases[] = {
        {"VarrickRaster203", 203, 2, 2},
        {"VarrickRaster203", 203, 3, 2},
        {"VarrickRaster300", 300, 2, 2},
        {"VarrickRaster300", 300, 3, 4},
        {"VarrickRaster100", 100, 4, 2},
        // A real driver whose margin ends a third of a dot from the paper's edge.
        {"VarrickSampleDymo300", 300, 2, 2, ".out", ReadDymoStream},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::multiset<std::string> values;
    std::string list;
    for (int i = 0; i < 12; ++i) {
        const std::string value = 'R' + std::to_string(1000 + 37 * i) + (i % 3 ? "-X" : "");
        values.insert(value);
        list += value + "\n";
    }
    const std::string path = dir.filePath("list.txt").toStdString();
    std::ofstream(path, std::ios::binary) << list;

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.queue) + " narrow " + std::to_string(c.narrow));
        const std::string device = rasterDir + "/" + c.queue + c.device;
        std::remove(device.c_str());
        ASSERT_NO_FATAL_FAILURE(PrintOneJob(
            service, {"--printer", c.queue, "--narrow", std::to_string(c.narrow), "--no-caption", "--verify", path}));
        const DeviceRaster raster = c.read(device, c.dpi);
        ASSERT_FALSE(raster.pages.empty());
        EXPECT_EQ(raster.dpiAcross, c.dpi);
        std::multiset<std::string> read;
        Measured seen;
        std::set<int> heights;
        for (const QImage& page : raster.pages) {
            for (const std::string& symbol : DecodeSymbols(page)) read.insert(symbol);
            for (const BarBand& band : BarBands(page)) {
                MeasureRow(RunsAcross(page, band.middle), 5 * c.narrowDots, seen);
                heights.insert(band.height);
            }
        }
        // The default 7.6 mm bars, within half a dot of it.
        ASSERT_FALSE(heights.empty());
        for (const int h : heights) EXPECT_LE(std::abs(h * 25.4 / c.dpi - 7.6), 25.4 / c.dpi / 2) << h << " dots";
        EXPECT_EQ(read, values);
        EXPECT_EQ(seen.symbols, static_cast<int>(values.size()));
        const std::set<int> whole{c.narrowDots, 3 * c.narrowDots};
        EXPECT_EQ(seen.bars, whole) << "bars " << Widths(seen.bars);
        EXPECT_EQ(seen.spaces, whole) << "spaces " << Widths(seen.spaces);
        std::cout << c.queue << " narrow " << c.narrow << ": " << read.size() << "/" << values.size()
                  << " read, bars " << Widths(seen.bars) << " dots, spaces " << Widths(seen.spaces) << " dots\n";
    }
}

// The lowest-resolution refusal runs at the resolution the queue prints at: 0.2 mm bars are
// under a dot at 100 dpi, which a sheet laid out at 1200 dpi never showed.
TEST_F(RasterQueue, ASheetTooFineForTheQueuesOwnResolutionIsRefusedAndNothingPrinted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("list.txt").toStdString();
    std::ofstream(path, std::ios::binary) << "R-1\nR-2\n";
    const SpoolWatch watch(service);
    std::ostringstream out, err;
    EXPECT_EQ(RunLabelsCommand({"--printer", "VarrickRaster100", "--narrow", "2", "--verify", path}, out, err), 1);
    EXPECT_EQ(err.str(), "印表機解析度 100 dpi 過低，細線寬度 2 至少需要 127 dpi.\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(watch.NewJobs().empty());
}

// A queue is drawn at its driver's default resolution, and offers its others; one whose
// driver states none at 600 dpi, not at what the service makes up for it.
TEST_F(RasterQueue, AQueueIsDrawnAtItsDriversResolutionOr600WhenItStatesNone) {
    struct Case {
        const char* queue;
        int dpi;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {"VarrickRaster203", 203, {100, 203, 300, 600}},
        {"VarrickRaster300", 300, {100, 203, 300, 600}},
        {"VarrickUnstated", 600, {600}},
    };
    for (const Case& c : cases) {
        const QueueResolutions found = ResolutionsOf(c.queue);
        EXPECT_EQ(found.preferred, c.dpi) << c.queue;
        EXPECT_EQ(found.offered, c.offered) << c.queue;
        EXPECT_EQ(OpenPrintQueue(c.queue)->resolution(), c.dpi) << c.queue;
    }
}
