// varrick-labels --printer with --verify: verified at the queue's own resolution and
// paper, and a sheet with a label that cannot scan never reaches the queue.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include "commandline/labels_command.h"
#include "support/pdf_pages.h"
#include "support/print_service.h"
#include "text/big5.h"

// Sends lists through the labels command to a test print queue and counts the jobs that arrive.
// Each case writes its list to a folder of its own, starts a watch on the queue, runs the command
// and compares exit code and new jobs. A printed job is also rendered and decoded.
class VerifyPrintCommand : public PrintServiceTest {};

TEST_F(VerifyPrintCommand, OnlyASheetThatReadsBackWholeIsPrinted) {
    std::string sound;
    for (int i = 0; i < 6; ++i) sound += std::string("V-") + std::to_string(10 + i) + "\r\n";
    struct Case {
        const char* name;
        std::string list;
        std::string mode;
        int code;
        std::size_t jobs;
    };
    // The bad value is the seventh label; with three columns it stands in row 3, column 1.
    const Case cases[] = {
        {"sound, --verify", sound, "--verify", 0, 1},
        {"sound, --verify-only", sound, "--verify-only", 0, 0},
        {"a label of start and stop alone, --verify", sound + Utf8ToBig5("中文") + "\r\n", "--verify", 3, 0},
    };
    for (const Case& c : cases) {
        const QTemporaryDir folder;
        const std::string path = folder.filePath("verify-queue.txt").toStdString();
        std::ofstream(path, std::ios::binary) << c.list;
        // Made before the run, so that the jobs it reports are those of this case.
        const SpoolWatch watch(service);
        std::ostringstream out, err;
        EXPECT_EQ(RunLabelsCommand({c.mode, "--printer", service.queue, path}, out, err), c.code) << c.name << err.str();
        EXPECT_EQ(watch.NewJobs().size(), c.jobs) << c.name;
        if (c.code == 3) {
            EXPECT_EQ(err.str(),
                      "varrick-labels: page 1, row 3, column 1: value \"中文\" reads as nothing\n"
                      "varrick-labels: 1 of 7 labels cannot be read; nothing printed\n");
        }
        if (c.jobs == 1) {
            const auto pdfs = watch.NewPdfs();
            ASSERT_EQ(pdfs.size(), 1u) << c.name;
            // Six symbols in the spooled PDF show that the whole list reached the queue.
            EXPECT_EQ(DecodeSymbols(RenderPdfPage(pdfs[0], 1, 300)).size(), 6u) << c.name;
        }
    }
}
