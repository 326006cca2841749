// What the window says of a queue that will not print: one that takes no jobs or refuses
// them is named with the service's reason, a paused one is asked about first, and the status
// line never keeps an earlier job's result.
#include <gtest/gtest.h>

#include <QStatusBar>

#include "text/big5.h"
#include "ui/application.h"
#include "queue_window_fixture.h"

using QueueStateWindow = QueueWindowTest;

namespace {

std::string Said(const QStatusBar* status) { return status ? status->currentMessage().toStdString() : ""; }

}  // namespace

TEST_F(QueueStateWindow, AQueueThatWillNotPrintIsNamedWithItsReasonAndTheLineForgetsTheJobBefore) {
    struct Case {
        std::string queue;
        std::string error;        // the box, exactly
        std::string line;         // the status line after it, UTF-8
        bool jobMade;             // whether the job's pages were made before the refusal
    };
    const Case cases[] = {
        // Refused before the job is made, with the reason cupsreject gave.
        {service.rejecting, Big5("無法開始列印工作 ") + service.rejecting + Big5(" (印表機不接受工作 [out of labels])"), "",
         false},
        {service.refusing, Big5("列印工作失敗 ") + service.refusing + Big5(" (拒絕存取 [Forbidden])"),
         "列印失敗: 印表機 " + service.refusing, true},
    };
    Load("A1\nB2\n");
    for (const Case& c : cases) {
        CurrentPrinter::Replace(OpenPrintQueue(service.queue));
        dialogs.errors.clear();
        const SpoolWatch watch(service);
        std::string first, second;
        std::size_t made = 0;  // progress windows the second print started
        QTimer::singleShot(0, [&] {
            TFmPreview* preview = form->FPreview;
            ASSERT_NE(preview, nullptr);
            preview->N3->trigger();  // as the menu does: an error is shown once the event is done
            first = Said(preview->findChild<QStatusBar*>());
            CurrentPrinter::Replace(OpenPrintQueue(c.queue));
            const std::size_t before = dialogs.progress.size();
            preview->N3->trigger();
            made = dialogs.progress.size() - before;
            second = Said(preview->findChild<QStatusBar*>());
            preview->N4Click();
        });
        form->bbnPrinterClick();
        EXPECT_EQ(first, "已送出列印工作: 印表機 " + service.queue + "，共 1 頁") << c.queue;
        EXPECT_EQ(second, c.line) << c.queue;
        EXPECT_EQ(dialogs.errors, (std::vector<FakeDialogs::Box>{{c.error, Big5(kProgramCaption)}}))
            << c.queue << ": " << (dialogs.errors.empty() ? "no box" : Big5ToUtf8(dialogs.errors[0].text));
        EXPECT_EQ(made, c.jobMade ? 1u : 0u) << c.queue;
        const auto jobs = watch.NewJobs();
        ASSERT_EQ(jobs.size(), 1u) << c.queue;
        EXPECT_EQ(jobs[0].queue, service.queue);
    }
}

TEST_F(QueueStateWindow, PrintingToAPausedQueueAsksFirstAndSaysTheJobWaits) {
    const struct Cancelled {
        std::string queue;
        ~Cancelled() { CancelJobs(queue); }
    } cancelled{service.paused};
    const std::string question = Big5("印表機 ") + service.paused +
                                 Big5(" (已暫停 [out of ribbon])：工作會留在佇列中，等印表機繼續才會印出。仍要列印嗎?");
    Load("A1\n");
    CurrentPrinter::Replace(OpenPrintQueue(service.paused));
    for (const bool yes : {false, true}) {
        dialogs.confirmations.clear();
        dialogs.confirmAnswers.push_back(yes);
        std::string line = "(no preview)";
        std::size_t made = 0;
        QTimer::singleShot(0, [&] {
            TFmPreview* preview = form->FPreview;
            if (!preview) return;
            const std::size_t before = dialogs.progress.size();
            preview->N3->trigger();
            made = dialogs.progress.size() - before;
            line = Said(preview->findChild<QStatusBar*>());
            preview->N4Click();
        });
        form->bbnPrinterClick();
        EXPECT_TRUE(dialogs.errors.empty()) << Big5ToUtf8(dialogs.errors.front().text);
        EXPECT_EQ(dialogs.confirmations, (std::vector<FakeDialogs::Box>{{question, Big5(kProgramCaption)}}))
            << (dialogs.confirmations.empty() ? "no question" : Big5ToUtf8(dialogs.confirmations[0].text));
        // Asked before the job is made: No makes none.
        EXPECT_EQ(made, yes ? 1u : 0u);
        EXPECT_EQ(WaitingJobs(service.paused).size(), yes ? 1u : 0u);
        EXPECT_EQ(line, yes ? "已送出列印工作: 印表機 " + service.paused + "，共 1 頁 (印表機已暫停，工作等候中)" : "");
    }
}
