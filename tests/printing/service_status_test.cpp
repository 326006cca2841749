// The print service's answers as a message shows them.
#include "printing/service_status.h"

#include <cups/ipp.h>
#include <gtest/gtest.h>

#include "text/big5.h"

TEST(ServiceStatusText, CommonStatusesInChineseWithTheServicesWordsInBrackets) {
    struct Case {
        int status;
        const char* words;
        std::string shown;
    };
    const Case cases[] = {
        {IPP_STATUS_ERROR_FORBIDDEN, "Forbidden", Big5(" (拒絕存取 [Forbidden])")},
        {IPP_STATUS_ERROR_NOT_AUTHORIZED, "Unauthorized", Big5(" (沒有權限 [Unauthorized])")},
        {IPP_STATUS_ERROR_NOT_FOUND, "The printer or class does not exist.",
         Big5(" (找不到 [The printer or class does not exist.])")},
        {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "Destination is not accepting jobs",
         Big5(" (印表機不接受工作 [Destination is not accepting jobs])")},
        {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, "Service Unavailable", Big5(" (列印服務無法使用 [Service Unavailable])")},
        // A status without a name of ours keeps the service's words alone.
        {0x0510, "Printer on fire", " (Printer on fire)"},
        // Nothing said, or words Big5 cannot hold: nothing added.
        {IPP_STATUS_ERROR_FORBIDDEN, "", ""},
        {IPP_STATUS_ERROR_FORBIDDEN, nullptr, ""},
        {IPP_STATUS_ERROR_INTERNAL, "\xF0\x9F\x94\xA5", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceStatusText(c.status, c.words), c.shown) << c.status << " " << (c.words ? c.words : "(null)");
}

TEST(QueueStateText, TheQueuesStateAndReasonsInChineseWithTheServicesWordsInBrackets) {
    struct Case {
        const char* name;
        QueueState state;
        std::string shown;
    };
    const Case cases[] = {
        {"idle, nothing said", {true, false, "", {"none"}, ""}, ""},
        {"rejecting with a reason", {false, false, "out of labels", {"none"}, ""},
         Big5(" (印表機不接受工作 [out of labels])")},
        {"rejecting without one", {false, false, "", {}, ""}, Big5(" (印表機不接受工作)")},
        // A paused queue's "paused" reason is its state, said once.
        {"paused", {true, true, "out of ribbon", {"paused"}, ""}, Big5(" (已暫停 [out of ribbon])")},
        {"rejecting and paused", {false, true, "", {"paused"}, ""}, Big5(" (印表機不接受工作；已暫停 [paused])")},
        // A reason's -error, -warning or -report suffix keeps its keyword's name; one we have
        // no name for is shown as it is.
        {"reasons", {true, false, "", {"media-empty-error", "toner-low-warning", "door-open", "cover-open-report",
                                       "media-jam", "offline-report", "ribbon-wrinkled"}, ""},
         Big5(" (缺紙 [media-empty-error]；碳粉不足 [toner-low-warning]；機門開啟 [door-open]；上蓋開啟 "
              "[cover-open-report]；卡紙 [media-jam]；離線 [offline-report]；ribbon-wrinkled)")},
        {"an idle queue's message", {true, false, "Ready to print.", {"none"}, ""}, " (Ready to print.)"},
        {"the job's message after the queue's", {true, false, "warming up", {}, "Unable to open device"},
         " (warming up" + Big5("；") + "Unable to open device)"},
        {"the job's message said once", {true, false, "Rendering", {}, "Rendering"}, " (Rendering)"},
        // Words Big5 cannot hold are left out, the rest kept.
        {"unencodable words", {false, false, "\xF0\x9F\x94\xA5", {"media-low", "\xF0\x9F\x94\xA5"}, ""},
         Big5(" (印表機不接受工作；紙張將用完 [media-low])")},
    };
    for (const Case& c : cases) EXPECT_EQ(QueueStateText(c.state), c.shown) << c.name;
}

TEST(QueueStateText, ARefusedJobSaysTheServicesStatusThenTheQueuesWords) {
    const QueueState idle{true, false, "", {"none"}, ""};
    const QueueState jammed{true, false, "Paper jam in tray 2", {"media-jam-error"}, ""};
    EXPECT_EQ(ServiceStatusText(IPP_STATUS_ERROR_FORBIDDEN, "Forbidden", idle), Big5(" (拒絕存取 [Forbidden])"));
    EXPECT_EQ(ServiceStatusText(IPP_STATUS_ERROR_DEVICE, "Device error", jammed),
              Big5(" (印表機故障 [Device error]；Paper jam in tray 2；卡紙 [media-jam-error])"));
    EXPECT_EQ(ServiceStatusText(IPP_STATUS_ERROR_DEVICE, "", jammed),
              Big5(" (Paper jam in tray 2；卡紙 [media-jam-error])"));
}

TEST(QueueStateText, APausedQueueIsNamedWithWhyAndThatTheJobWillWait) {
    EXPECT_EQ(PausedQueueText("labels", {true, true, "out of ribbon", {"paused"}, ""}),
              Big5("印表機 labels (已暫停 [out of ribbon])：工作會留在佇列中，等印表機繼續才會印出"));
    EXPECT_EQ(PausedQueueText("labels", {true, true, "", {"paused"}, ""}),
              Big5("印表機 labels (已暫停)：工作會留在佇列中，等印表機繼續才會印出"));
}
