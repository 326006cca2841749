// From the main window's preview to a label printer that speaks ZPL II: the labels of the
// pages printed go as one raw job of ZPL, one format a label, not as a PDF for the driver.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <QPrinter>
#include <sstream>

#include "queue_window_fixture.h"
#include "support/socket_printer.h"

namespace {

constexpr const char* kQueue = "VarrickZplWindow";

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

using ZplFromProgram = QueueWindowTest;

TEST_F(ZplFromProgram, ThePreviewPrintsTheLabelsAsZplOnAQueueWhoseDriverNamesIt) {
    SocketPrinter printer;
    const QueueOnSocket queue(kQueue, printer);
    ASSERT_TRUE(queue.Added());
    CurrentPrinter::Replace(OpenPrintQueue(kQueue));
    Load("B-2\nA-1\nC^XZ\n");
    const SpoolWatch watch(service);
    const std::size_t pages = PreviewAndPrint();

    ASSERT_EQ(pages, 1u);
    EXPECT_TRUE(dialogs.errors.empty());
    const auto jobs = watch.NewJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
    const std::string received = printer.Received();
    // Before the first format only the downloads of the glyphs the captions recall.
    const std::size_t first = received.find("^XA");
    ASSERT_NE(first, std::string::npos);
    std::istringstream downloads(received.substr(0, first));
    for (std::string line; std::getline(downloads, line);) EXPECT_EQ(line.rfind("~DGR:", 0), 0u) << line;
    EXPECT_EQ(Count(received, "^XA"), 3u);
    EXPECT_EQ(Count(received, "^XZ"), 3u);  // the entry's own ^XZ is %NXZ in its symbol characters
    EXPECT_LT(received.find("^FDA-1^FS"), received.find("^FDB-2^FS"));
    EXPECT_NE(received.find("^FDC%NXZ^FS"), std::string::npos);
}
