#include "preview/ruler.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(RulerMarks, MillimetreTicksAndCentimetreNumbersOfA200mmRuler) {
    const RulerMarks marks = MarkRuler(200 * 4, 4);
    ASSERT_EQ(marks.ticks.size(), 200u);
    EXPECT_EQ(marks.ticks.back().position, 796);
    const std::pair<int, int> lengths[] = {{0, 16}, {4, 8}, {20, 12}, {40, 16}, {796, 8}};
    for (const auto& [position, length] : lengths)
        EXPECT_EQ(marks.ticks[static_cast<std::size_t>(position / 4)].length, length) << position;
    ASSERT_EQ(marks.numbers.size(), 19u);
    for (int k = 1; k <= 19; ++k) {
        EXPECT_EQ(marks.numbers[static_cast<std::size_t>(k - 1)].position, 40 * k);
        EXPECT_EQ(marks.numbers[static_cast<std::size_t>(k - 1)].text, QString::number(k));
    }
    EXPECT_EQ(MarkRuler(287 * 4, 4).numbers.size(), 28u);
    // A ruler longer than a 16-bit count still ends.
    EXPECT_EQ(MarkRuler(70000, 4).ticks.size(), 17500u);
}

// Zoomed out, millimetre ticks a pixel or two apart would run into a solid bar: only the
// centimetre and five-millimetre ticks stay, at their places.
TEST(RulerMarks, MillimetreTicksOnlyWhereTheyStandApart) {
    struct Case {
        int scale;
        std::size_t ticks;  // along 100 mm
        int secondTick;     // where the tick after 0 stands
    };
    const Case cases[] = {{1, 20, 5}, {2, 20, 10}, {3, 100, 3}, {8, 100, 8}};
    for (const Case& c : cases) {
        const RulerMarks marks = MarkRuler(100 * c.scale, c.scale);
        ASSERT_EQ(marks.ticks.size(), c.ticks) << c.scale;
        EXPECT_EQ(marks.ticks[1].position, c.secondTick) << c.scale;
        ASSERT_EQ(marks.numbers.size(), 9u) << c.scale;
        EXPECT_EQ(marks.numbers[0].position, 10 * c.scale) << c.scale;
    }
}

TEST(Ruler, GeometryAndWhatItPaints) {
    QWidget window;
    window.resize(900, 1300);
    QFont font = window.font();
    font.setPixelSize(16);
    window.setFont(font);
    TRuler horizontal(&window, false, 30, 0, 200, 30, 4);
    TRuler vertical(&window, true, 0, 30, 30, 287, 4);
    EXPECT_EQ(horizontal.geometry(), QRect(30, 0, 800, 30));
    EXPECT_EQ(vertical.geometry(), QRect(0, 30, 30, 1148));
    EXPECT_EQ(horizontal.font().pixelSize(), 16);

    const QImage image = horizontal.grab().toImage();
    auto black = [&](int x, int y) { return qGray(image.pixel(x, y)) < 100; };
    EXPECT_TRUE(black(40, 1));     // centimetre tick: rows 1 to 15
    EXPECT_TRUE(black(40, 15));
    EXPECT_FALSE(black(40, 16));
    EXPECT_TRUE(black(44, 7));     // millimetre tick: rows 1 to 7
    EXPECT_FALSE(black(44, 9));
    EXPECT_TRUE(black(20, 11));    // half centimetre: rows 1 to 11
    EXPECT_FALSE(black(20, 13));
    EXPECT_FALSE(black(42, 20));   // white between ticks, under the long one
    bool digit = false;            // the "1" right of the 1 cm tick
    for (int x = 43; x < 53; ++x)
        for (int y = 9; y < 27; ++y) digit = digit || black(x, y);
    EXPECT_TRUE(digit);
}

// Down the side every number, two digits too, is whole inside the ruler and clear of
// its ticks: at the preview's font as it is, and smaller where a larger font would not fit.
TEST(Ruler, VerticalNumbersFitTheRuler) {
    for (const int pixels : {16, 20}) {
        QWidget window;
        window.resize(100, 1300);
        QFont font = window.font();
        font.setPixelSize(pixels);
        window.setFont(font);
        TRuler vertical(&window, true, 0, 30, 30, 287, 4);
        EXPECT_EQ(vertical.NumberFont().pixelSize() == pixels, pixels == 16);
        const QFontMetrics metrics(vertical.NumberFont());
        const RulerMarks marks = MarkRuler(vertical.height(), 4);
        ASSERT_EQ(marks.numbers.back().text, QStringLiteral("28"));
        for (const RulerNumber& number : marks.numbers) {
            const QRect ink = metrics.tightBoundingRect(number.text).translated(
                vertical.VerticalNumberBaseline(number, metrics));
            EXPECT_TRUE(QRect(1, 1, vertical.width() - 2, vertical.height() - 2).contains(ink))
                << pixels << "px " << number.text.toStdString() << " " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
            EXPECT_GE(ink.left(), 8) << number.text.toStdString();             // right of the millimetre ticks
            EXPECT_LT(ink.bottom(), number.position) << number.text.toStdString();  // above its own tick
            EXPECT_GT(ink.top(), number.position - 20) << number.text.toStdString();  // below the half centimetre
        }
    }
}
