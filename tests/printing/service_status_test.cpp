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
