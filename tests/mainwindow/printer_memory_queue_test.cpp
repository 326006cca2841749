// A queue of the print service set up in the window is the next start's, with its paper.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <QStatusBar>

#include "printing/print_service.h"
#include "printing/printer.h"
#include "queue_window_fixture.h"

TEST_F(QueueWindowTest, TheQueueSetUpAndItsPaperAreTheNextStarts) {
    // A queue other than the one the window starts on, on a paper other than its default.
    dialogs.onPrinterSetup = [this] {
        auto printer = OpenPrintQueue(service.paused);
        const bool onA4 = printer->pageLayout().pageSize().id() == QPageSize::A4;
        SetQueuePaper(*printer, QPageSize(onA4 ? QPageSize::Letter : QPageSize::A4));
        CurrentPrinter::Replace(std::move(printer));
    };
    dialogs.setupAnswers.push_back(true);
    form->bnnPrinterSetupClick();
    const QPageSize::PageSizeId chosen = CurrentPrinter::Get().pageLayout().pageSize().id();

    CurrentPrinter::Replace(OpenPrintQueue(service.queue));  // what the next start would find
    Open(Edition::FullAscii);
    EXPECT_EQ(ServiceQueue(CurrentPrinter::Get()), service.paused);
    EXPECT_EQ(CurrentPrinter::Get().pageLayout().pageSize().id(), chosen);
    EXPECT_TRUE(form->statusLine->currentMessage().isEmpty());
}
