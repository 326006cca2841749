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
