#include "symbology/element_walk.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ElementWalk, StartCharacterBarsAtLabelWidths) {
    // Narrow 3, wide 9 from x = 50: the start character's bars of pattern NWNNWNWNN.
    const BarRun run = WalkElements("*", 3, 9, 50);
    ASSERT_EQ(run.bars.size(), 5u);
    const int expected[][2] = {{50, 3}, {62, 3}, {68, 9}, {80, 9}, {92, 3}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(run.bars[i].x, expected[i][0]) << i;
        EXPECT_EQ(run.bars[i].width, expected[i][1]) << i;
    }
    EXPECT_EQ(run.endX, 50 + 3 * 9 + 7 * 3);  // nine elements and the gap
}

TEST(ElementWalk, EveryCharacterSpansThreeWideAndSevenNarrow) {
    struct Case { std::string symbols; int narrow; int wide; };
    const Case cases[] = {{"*ABC*", 1, 4}, {"*0%$*", 2, 6}, {"* *", 5, 15}};
    for (const Case& c : cases) {
        const BarRun run = WalkElements(c.symbols, c.narrow, c.wide, 5);
        const int span = static_cast<int>(c.symbols.size()) * (3 * c.wide + 7 * c.narrow);
        EXPECT_EQ(run.endX, 5 + span) << c.symbols;
        const Bar& last = run.bars.back();
        EXPECT_EQ(last.x + last.width, 5 + span - c.narrow) << c.symbols;
        // Each character's group holds exactly the bars inside its own span.
        const int each = 3 * c.wide + 7 * c.narrow;
        ASSERT_EQ(run.characterEnds.size(), c.symbols.size()) << c.symbols;
        std::size_t begin = 0;
        for (std::size_t k = 0; k < c.symbols.size(); ++k) {
            const std::size_t end = run.characterEnds[k];
            ASSERT_LT(begin, end) << c.symbols << " character " << k;
            EXPECT_GE(run.bars[begin].x, 5 + static_cast<int>(k) * each) << c.symbols << " character " << k;
            EXPECT_LE(run.bars[end - 1].x + run.bars[end - 1].width, 5 + static_cast<int>(k + 1) * each - c.narrow)
                << c.symbols << " character " << k;
            begin = end;
        }
        EXPECT_EQ(begin, run.bars.size()) << c.symbols;
    }
}

TEST(ElementWalk, RefusesACharacterWithoutPattern) {
    EXPECT_THROW(WalkElements("*\x01*", 1, 3, 0), std::logic_error);
}
