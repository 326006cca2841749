#pragma once
#include <cstdlib>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The private print service that scripts/with-private-cups.sh runs a command against.
struct PrivatePrintService {
    std::string queue;      // prints into pdfDir, one PDF a job
    std::string rejecting;  // accepts no jobs
    std::string refusing;   // says it accepts jobs, then refuses them
    std::string paused;     // accepts jobs and keeps them: cancel them with CancelJobs
    std::string refusingDocuments;  // makes the job, then refuses its document
    std::string pdfDir;
    // Queues on label printers on the network whose bytes land in the raster folder as
    // QUEUE.out, replaced by every job: one on the sample EPL2 driver, one raw for TSPL2.
    std::string eplQueue;
    std::string tsplQueue;
};

// The harness's service, or nothing when the tests run without it.
std::optional<PrivatePrintService> FindPrivatePrintService();

inline constexpr const char* kNoPrivatePrintService =
    "needs the private print service: run under scripts/with-private-cups.sh as root (ctest does)";

// Tests against the private print service; skipped when it is not there.
class PrintServiceTest : public testing::Test {
protected:
    void SetUp() override {
        const auto found = FindPrivatePrintService();
        if (!found) GTEST_SKIP() << kNoPrivatePrintService;
        service = *found;
    }
    PrivatePrintService service;
};

// Tests that read back what the private service's raster queues wrote: the folder their
// devices write into.
class RasterQueueTest : public PrintServiceTest {
protected:
    void SetUp() override {
        PrintServiceTest::SetUp();
        if (IsSkipped()) return;
        const char* dir = std::getenv("VARRICK_CUPS_RASTER_DIR");
        if (!dir) GTEST_SKIP() << kNoPrivatePrintService;
        rasterDir = dir;
    }
    std::string rasterDir;
};

// A queue's default medium as the print service itself declares it, millimetres.
struct QueueMedium {
    double width = 0, length = 0;
    double left = 0, top = 0;  // unprintable margins
};
QueueMedium DefaultMedium(const std::string& queue);

struct QueueJob {
    int id;
    std::string queue;
    std::string title;  // job-name
    int state;          // ipp_jstate_t
};

// One attribute of a job as the service keeps it ("name=value" in IPP's text form
// gives the value), or empty when the job has no such attribute.
std::string JobAttribute(int job, const char* name);

// The jobs waiting on a queue, oldest first; and taking them off it.
std::vector<int> WaitingJobs(const std::string& queue);
void CancelJobs(const std::string& queue);

// What printing left behind since a snapshot: the jobs the service took on any
// queue, once none is pending or printing any more (60 s at most), and the PDFs
// that came out of them.
class SpoolWatch {
public:
    explicit SpoolWatch(const PrivatePrintService& service);
    std::vector<QueueJob> NewJobs() const;
    std::vector<std::string> NewPdfs() const;

private:
    std::string pdfDir_;
    std::set<int> jobs_;
    std::set<std::string> pdfs_;
};
