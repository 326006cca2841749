#include "verify/label_bands.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

LabelMark Mark(int left, int top, int width, int height) {
    LabelMark mark;
    mark.quietZone = QRect(left, top, width, height);
    mark.bars = mark.quietZone.adjusted(10, 0, -10, 0);
    return mark;
}

}  // namespace

TEST(LabelBands, LabelsSharingRowsGoTogetherAndEachRowIsItsOwnBand) {
    // Two rows of a grid, drawn row by row; the third label of the first row sits a little
    // lower (a taller neighbour would too) but still shares rows with the others.
    const std::vector<LabelMark> marks = {
        Mark(0, 100, 50, 30), Mark(60, 100, 50, 30), Mark(120, 110, 50, 30),
        Mark(0, 200, 50, 30), Mark(60, 200, 50, 30),
        Mark(0, 300, 0, 30),  // nothing of it reached a pixel
    };
    const std::vector<Band> bands = PlanBands(marks);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].area, QRect(0, 100, 170, 40));
    EXPECT_EQ(bands[0].marks, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(bands[1].area, QRect(0, 200, 110, 30));
    EXPECT_EQ(bands[1].marks, (std::vector<std::size_t>{3, 4}));
    EXPECT_TRUE(bands[2].area.isEmpty());
    EXPECT_EQ(bands[2].marks, (std::vector<std::size_t>{5}));
}

TEST(LabelBands, RowsAreBandedTopToBottomWhateverOrderTheyWereDrawnIn) {
    const std::vector<LabelMark> marks = {Mark(0, 200, 50, 30), Mark(0, 100, 50, 30), Mark(60, 229, 50, 30)};
    const std::vector<Band> bands = PlanBands(marks);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].marks, (std::vector<std::size_t>{1}));
    // The third touches the first's last row: one band, never a label cut between two.
    EXPECT_EQ(bands[1].marks, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(bands[1].area, QRect(0, 200, 110, 59));
}

TEST(LabelBands, ARowTooWideForOneImageIsSplitAndNoLabelIsLost) {
    // Labels of one row, drawn left to right, far enough apart that the row's image would
    // hold many times the most a band may; then one whose own zone is larger still.
    constexpr int kApart = 20'000'000;
    std::vector<LabelMark> marks;
    for (int i = 0; i < 5; ++i) marks.push_back(Mark(i * kApart, 100 + i, 500, 40));
    marks.push_back(Mark(0, 120, 100'000, 1'000));
    const std::vector<Band> bands = PlanBands(marks);
    std::vector<std::size_t> banded;
    for (const Band& band : bands) {
        for (const std::size_t m : band.marks) {
            banded.push_back(m);
            EXPECT_TRUE(band.area.contains(marks[m].quietZone));
        }
        if (band.marks.size() > 1) {
            EXPECT_LE(static_cast<long long>(band.area.width()) * band.area.height(), kMostBandPixels);
        }
    }
    std::sort(banded.begin(), banded.end());
    EXPECT_EQ(banded, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(bands.size(), 6u);
}
