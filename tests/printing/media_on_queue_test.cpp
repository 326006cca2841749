// The media check against what a queue of the private print service has loaded: its
// driver's default label, as Qt reads it for the program. (libcups' default medium of the
// sample label drivers' queues is their list's first size, 1.25 x 0.25 in, not the
// default: it is not the one to ask.)
#include <gtest/gtest.h>

#include <QPrinterInfo>

#include "printing/media_mismatch.h"
#include "support/print_service.h"
#include "text/big5.h"

class MediaOnQueue : public PrintServiceTest {};

TEST_F(MediaOnQueue, LabelsAreCheckedAgainstTheQueuesLoadedLabel) {
    ASSERT_FALSE(service.eplQueue.empty());
    struct Case {
        std::string queue;
        MediaSize labels;
        const char* message;  // UTF-8; null when the labels fit
    };
    const Case cases[] = {
        {service.eplQueue, {101600, 152400}, nullptr},  // 4 x 6 in
        {service.eplQueue, {50000, 25000}, "標籤 50.0 × 25.0 mm 與印表機裝入的 101.6 × 152.4 mm 不同"},
        {"VarrickSampleZebra203", {50000, 25000}, nullptr},  // 2 x 1 in
        {"VarrickSampleZebra203", {101600, 152400}, "標籤 101.6 × 152.4 mm 與印表機裝入的 50.8 × 25.4 mm 不同"},
        {service.tsplQueue, {101600, 152400}, nullptr},  // its PPD's default
    };
    for (const Case& c : cases) {
        const MediaSize loaded =
            MediaSizeOf(QPrinterInfo::printerInfo(QString::fromStdString(c.queue)).defaultPageSize());
        ASSERT_GT(loaded.width, 0) << c.queue;
        const std::optional<std::string> said = MediaMismatch(c.labels, loaded);
        if (!c.message) {
            EXPECT_FALSE(said) << c.queue << ": " << Big5ToUtf8(said.value_or(""));
        } else {
            ASSERT_TRUE(said) << c.queue;
            EXPECT_EQ(*said, Big5(c.message)) << c.queue << ": " << Big5ToUtf8(*said);
        }
    }
}
