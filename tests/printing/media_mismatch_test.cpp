// Labels against the medium a printer has loaded: a millimetre either way is the same
// medium; more is another, said with both sizes to a tenth of a millimetre.
#include <gtest/gtest.h>

#include <QPageSize>

#include "printing/media_mismatch.h"
#include "text/big5.h"

TEST(MediaMismatch, SizesWithinAMillimetreEachWayAgreeAndOthersAreNamed) {
    struct Case {
        MediaSize labels, loaded;
        const char* message;  // UTF-8; null when they agree
    };
    const Case cases[] = {
        {{50000, 25000}, {50000, 25000}, nullptr},
        {{50000, 25000}, {51000, 24000}, nullptr},  // a millimetre off each way is still the same
        {{50000, 25000}, {50800, 25400}, nullptr},  // 2 x 1 in labels for 50 x 25 mm ones
        {{50000, 25000}, {51001, 25000}, "標籤 50.0 × 25.0 mm 與印表機裝入的 51.0 × 25.0 mm 不同"},
        {{50000, 25000}, {50000, 23999}, "標籤 50.0 × 25.0 mm 與印表機裝入的 50.0 × 24.0 mm 不同"},
        {{50000, 25000}, {101600, 152400}, "標籤 50.0 × 25.0 mm 與印表機裝入的 101.6 × 152.4 mm 不同"},
        // The medium runs one way through the printer: the same label turned is another.
        {{25000, 50000}, {50000, 25000}, "標籤 25.0 × 50.0 mm 與印表機裝入的 50.0 × 25.0 mm 不同"},
        // Tenths to the nearest, a half up.
        {{63500, 38100}, {57150, 31949}, "標籤 63.5 × 38.1 mm 與印表機裝入的 57.2 × 31.9 mm 不同"},
        {{50000, 25000}, {0, 0}, nullptr},  // a medium of no known size says nothing
    };
    for (const Case& c : cases) {
        const std::optional<std::string> said = MediaMismatch(c.labels, c.loaded);
        const std::string where = std::to_string(c.labels.width) + " x " + std::to_string(c.labels.length) + " on " +
                                  std::to_string(c.loaded.width) + " x " + std::to_string(c.loaded.length);
        if (!c.message) {
            EXPECT_FALSE(said) << where << ": " << Big5ToUtf8(said.value_or(""));
        } else {
            ASSERT_TRUE(said) << where;
            EXPECT_EQ(*said, Big5(c.message)) << where << ": " << Big5ToUtf8(*said);
        }
    }
}

TEST(MediaMismatch, APaperSizeIsTakenToTheMicrometre) {
    const MediaSize fourBySix = MediaSizeOf(QPageSize(QSizeF(4, 6), QPageSize::Inch));
    EXPECT_EQ(fourBySix.width, 101600);
    EXPECT_EQ(fourBySix.length, 152400);
    const MediaSize a4 = MediaSizeOf(QPageSize(QPageSize::A4));
    EXPECT_EQ(a4.width, 210000);
    EXPECT_EQ(a4.length, 297000);
}
