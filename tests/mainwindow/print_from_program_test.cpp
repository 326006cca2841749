// From the main window to a real print queue: preview all entries, print pages of
// the preview through the print dialog's range, and read back what the queue made.
#include <gtest/gtest.h>

#include <QPrinter>

#include "support/pdf_pages.h"
#include "queue_window_fixture.h"

using PrintFromProgram = QueueWindowTest;

TEST_F(PrintFromProgram, PreviewedPagesPrintedInARangeComeOutOfTheQueueAndScan) {
    // 130 entries: three pages of labels at the queue's paper.
    std::string list;
    for (int i = 0; i < 130; ++i) list.append("Q").append(std::to_string(1000 + i)).append("\n");
    Load(list);
    dialogs.printAnswers.push_back(PageRangeChoice(2, 3));
    const SpoolWatch watch(service);
    const std::size_t pages = PreviewAndPrint();

    ASSERT_GE(pages, 3u);
    EXPECT_EQ(dialogs.printDialogPages, std::vector<int>{static_cast<int>(pages)});
    EXPECT_TRUE(dialogs.errors.empty());
    ASSERT_EQ(watch.NewJobs().size(), 1u);
    const auto pdfs = watch.NewPdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    ASSERT_EQ(ReadPdfInfo(pdfs[0]).pages, 2);
    // Page 2 of the preview starts where page 1 ended: every label of it scans.
    const std::vector<std::string> found = DecodeSymbols(RenderPdfPage(pdfs[0], 1, 300));
    ASSERT_FALSE(found.empty());
    for (const std::string& value : found) {
        ASSERT_EQ(value.size(), 5u);
        EXPECT_EQ(value[0], 'Q');
    }
    EXPECT_EQ(std::count(Entries().begin(), Entries().end(), "Q1000"), 1);
    EXPECT_EQ(std::find(found.begin(), found.end(), "Q1000"), found.end());  // page 1's first label
}
