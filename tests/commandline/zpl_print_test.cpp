// ZPL II on a print queue: a queue whose driver names ZPL takes the labels as a raw job, and
// its printer (here a listener on a socket, as a label printer on the network is) receives
// exactly the bytes varrick-labels writes to a file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "commandline/queue_job.h"
#include "support/print_service.h"
#include "support/socket_printer.h"
#include "text/big5.h"

namespace {

constexpr const char* kQueue = "VarrickZplOnSocket";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

class ZplQueue : public RasterQueueTest {};

TEST_F(ZplQueue, AQueueThatSpeaksZplReceivesTheLabelsByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string list = dir.filePath("list.txt").toStdString();
    std::ofstream(list, std::ios::binary) << "A-1;" << Big5("螺絲") << "\nB-2\nC^XZ~JR;^XZ\n";
    const std::string file = dir.filePath("labels.zpl").toStdString();
    std::ostringstream out, err;
    ASSERT_EQ(RunLabelsCommand({"--dpi", "203", "--title", "倉庫", "-o", file, list}, out, err), 0) << err.str();

    SocketPrinter printer;
    const QueueOnSocket queue(kQueue, printer);
    ASSERT_TRUE(queue.Added());
    ASSERT_NO_FATAL_FAILURE(PrintOneJob(service, {"--printer", kQueue, "--title", "倉庫", list}));
    const std::string written = ReadAll(file);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(printer.Received(), written);
}

// Labels of another size than the queue's loaded medium are named before the job goes; the
// job still goes, as the driver may not know what is loaded. Pages are the driver's to fit.
TEST_F(ZplQueue, LabelsOfAnotherSizeThanTheQueuesMediumAreNamed) {
    ASSERT_FALSE(service.eplQueue.empty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string list = dir.filePath("list.txt").toStdString();
    std::ofstream(list, std::ios::binary) << "A-1\n";
    const std::string warning = Big5ToUtf8(Big5("與印表機裝入的 101.6 × 152.4 mm 不同"));
    struct Case {
        std::vector<std::string> format;
        bool warned;
    };
    const Case cases[] = {
        {{"--format", "epl"}, true},  // a grid's cell, some 30 mm by 14, on 4 x 6 in labels
        {{"--format", "tspl"}, true},
        {{"--format", "pdf"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--printer", service.eplQueue};
        args.insert(args.end(), c.format.begin(), c.format.end());
        args.push_back(list);
        const SpoolWatch watch(service);
        std::ostringstream out, err;
        ASSERT_EQ(RunLabelsCommand(args, out, err), 0) << err.str();
        EXPECT_EQ(watch.NewJobs().size(), 1u) << c.format[1];
        EXPECT_EQ(err.str().find(warning) != std::string::npos, c.warned) << c.format[1] << ": " << err.str();
        if (c.warned) {
            EXPECT_EQ(err.str().rfind("varrick-labels: " + Big5ToUtf8(Big5("標籤 ")), 0), 0u) << err.str();
        }
    }
}
