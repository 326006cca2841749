// Label printers' own languages on print queues: a raw job (SubmitRaw) reaches the printer
// byte for byte, on a queue with no driver as a TSPL2 printer has and on one with CUPS's
// sample EPL2 driver, whose filter it must pass by; and what that driver's filter writes
// itself, read by the tests' EPL2 reader, puts the page's dots where the page has them.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "printing/raw_job.h"
#include "support/epl_interpreter.h"
#include "support/print_service.h"
#include "support/tspl_interpreter.h"

namespace {

std::string ReadQueueOutput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every byte value once, as a bitmap of 32 bytes by 8 rows: half its bits, 1024, are 0.
std::string EveryByte() {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

int BlackDotsOf(const QImage& dots) {
    int count = 0;
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x) count += dots.constScanLine(y)[x] < 128;
    return count;
}

}  // namespace

class LabelLanguageQueue : public RasterQueueTest {
protected:
    // Sends `stream` raw to `queue` and returns what its printer received, once the job is done.
    std::string SendRaw(const std::string& queue, const std::string& stream) {
        const std::string device = rasterDir + "/" + queue + ".out";
        std::filesystem::remove(device);  // the last job's
        const std::string path = folder.filePath("job.bin").toStdString();
        std::ofstream(path, std::ios::binary) << stream;
        const SpoolWatch watch(service);
        SubmitRaw(queue, path);
        const std::vector<QueueJob> jobs = watch.NewJobs();
        EXPECT_EQ(jobs.size(), 1u);
        for (const QueueJob& job : jobs) EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED) << job.queue;
        return ReadQueueOutput(device);
    }
    QTemporaryDir folder;
};

TEST_F(LabelLanguageQueue, ARawJobReachesEitherPrinterByteForByte) {
    ASSERT_FALSE(service.tsplQueue.empty());
    ASSERT_FALSE(service.eplQueue.empty());
    struct Case {
        std::string queue;
        std::string stream;
        InterpretedJob (*interpret)(std::string_view, int);
    };
    const Case cases[] = {
        {service.tsplQueue,
         "SIZE 256 dot,8 dot\r\nGAP 3 mm,0 mm\r\nCLS\r\nBITMAP 0,0,32,8,0," + EveryByte() + "\r\nPRINT 1,2\r\n",
         InterpretTspl},
        {service.eplQueue, "\nN\nq256\nQ8,24\nGW0,0,32,8," + EveryByte() + "\nP1,2\n", InterpretEpl},
    };
    for (const Case& c : cases) {
        const std::string received = SendRaw(c.queue, c.stream);
        EXPECT_EQ(received, c.stream) << c.queue;
        // And the printer would print it.
        const InterpretedJob job = c.interpret(received, 203);
        ASSERT_EQ(job.labels.size(), 1u) << c.queue;
        EXPECT_EQ(job.labels[0].copies, 2) << c.queue;
        EXPECT_EQ(BlackDotsOf(job.labels[0].dots), 1024) << c.queue;
    }
    // Each job's bytes replace the last's.
    const std::string second = "SIZE 8 dot,1 dot\r\nCLS\r\nPRINT 1\r\n";
    EXPECT_EQ(SendRaw(service.tsplQueue, second), second);
}

TEST_F(LabelLanguageQueue, TheSampleEplDriversOwnStreamPrintsThePageWhereItIs) {
    ASSERT_FALSE(service.eplQueue.empty());
    // A black box from 1 to 2 in across and 1 to 3 in down on the queue's 4 x 6 in label.
    const QString pdf = folder.filePath("box.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QSizeF(4, 6), QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.fillRect(QRectF(72, 72, 72, 144), Qt::black);
    }
    const std::string device = rasterDir + "/" + service.eplQueue + ".out";
    std::filesystem::remove(device);
    const SpoolWatch watch(service);
    ASSERT_GT(cupsPrintFile(service.eplQueue.c_str(), pdf.toStdString().c_str(), "box", 0, nullptr), 0)
        << cupsLastErrorString();
    ASSERT_EQ(watch.NewJobs().size(), 1u);
    // The driver sets no form length: the printer keeps its own, here the 6 in label's.
    const InterpretedJob job = InterpretEpl("Q1218,24\n" + ReadQueueOutput(device), 203);
    ASSERT_EQ(job.labels.size(), 1u);
    const QImage& dots = job.labels[0].dots;
    int left = dots.width(), top = dots.height(), right = -1, bottom = -1;
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x)
            if (dots.constScanLine(y)[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(left, 203, 2);
    EXPECT_NEAR(right + 1, 406, 2);
    EXPECT_NEAR(top, 203, 2);
    EXPECT_NEAR(bottom + 1, 609, 2);
    EXPECT_EQ(BlackDotsOf(dots), (right - left + 1) * (bottom - top + 1));  // a solid box and nothing else
}
