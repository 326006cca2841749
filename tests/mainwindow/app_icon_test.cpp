// The program's icon at every size a menu asks for, and its scalable twin.
#include "mainwindow/app_icon.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/image_probe.h"

namespace {

// The icon laid on white, so that its transparent margin reads as background.
QImage OnWhite(const QImage& icon) {
    QImage flat(icon.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, icon);
    return flat;
}

// The dark runs of one column, top to bottom, like DarkRuns for a row.
std::string DarkRunsDown(const QImage& image, int x) {
    QTransform turn;
    turn.rotate(90);
    const QImage turned = image.transformed(turn);  // column x becomes row x, read right to left
    QImage mirrored = turned.mirrored(true, false);
    return DarkRuns(mirrored, x);
}

// The smallest rectangle holding every dark pixel.
QRect DarkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsDark(image, x, y)) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int RunCount(const std::string& runs) { return runs.empty() ? 0 : 1 + static_cast<int>(std::count(runs.begin(), runs.end(), ',')); }

}  // namespace

TEST(AppIcon, EveryPixelIsBlackWhiteOrClearAtEverySize) {
    for (const int side : kAppIconSizes) {
        const QImage icon = AppIconImage(side);
        ASSERT_EQ(icon.size(), QSize(side, side));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QRgb p = icon.pixel(x, y);
                const bool clear = qAlpha(p) == 0;
                const bool solid = qAlpha(p) == 255 && (qGray(p) == 0 || qGray(p) == 255);
                ASSERT_TRUE(clear || solid) << side << " px at " << x << "," << y << ": " << std::hex << p;
            }
    }
}

TEST(AppIcon, FrameAndFiveBarsSurviveAtEverySize) {
    // Across the middle: the frame's left side, five bars, its right side; no bar merges with
    // a neighbour or vanishes. Down through the widest bar: frame top, the bar, frame bottom.
    // The label sits in the middle with a margin all round.
    for (const int side : kAppIconSizes) {
        const QImage icon = OnWhite(AppIconImage(side));
        EXPECT_EQ(RunCount(DarkRuns(icon, side / 2)), 7) << side << ": " << DarkRuns(icon, side / 2);
        EXPECT_EQ(RunCount(DarkRunsDown(icon, side * 19 / 32)), 3) << side << ": " << DarkRunsDown(icon, side * 19 / 32);
        const QRect ink = DarkBounds(icon);
        EXPECT_EQ(ink.left(), side - 1 - ink.right()) << side << ": as much room left as right";
        EXPECT_EQ(ink.top(), side - 1 - ink.bottom()) << side << ": as much room above as below";
        EXPECT_GT(ink.left(), 0) << side << ": the label keeps clear of the edge";
    }
}

TEST(AppIcon, WholeMultiplesOfTheGridScaleItExactly) {
    const struct {
        int side;
        const char* across;
    } cases[] = {
        {32, "2-2,6-6,8-10,13-14,17-20,23-23,29-29"},
        {64, "4-5,12-13,16-21,26-29,34-41,46-47,58-59"},
        {256, "16-23,48-55,64-87,104-119,136-167,184-191,232-239"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DarkRuns(OnWhite(AppIconImage(c.side)), c.side / 2), c.across) << c.side;
}

TEST(AppIcon, ScalableIconDrawsTheSamePicture) {
    // An independent SVG renderer draws the scalable icon at 256 pixels; its edges must fall
    // where the 256-pixel PNG has them, give or take the renderer's one-pixel rounding.
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty())
        GTEST_SKIP() << "no ImageMagick convert";
    QTemporaryDir dir;
    QFile svg(dir.filePath("icon.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(AppIconSvg());
    svg.close();
    QProcess render;
    render.start(convert, {"-background", "white", "-density", "768", svg.fileName(), "-flatten", dir.filePath("icon.png")});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage drawn(dir.filePath("icon.png"));
    ASSERT_EQ(drawn.size(), QSize(256, 256));

    const QImage png = OnWhite(AppIconImage(256));
    for (const int y : {64, 128, 180}) {
        std::vector<int> expected, found;
        for (int x = 1; x < 256; ++x) {
            if (IsDark(png, x, y) != IsDark(png, x - 1, y)) expected.push_back(x);
            if (IsDark(drawn, x, y) != IsDark(drawn, x - 1, y)) found.push_back(x);
        }
        ASSERT_EQ(found.size(), expected.size()) << "row " << y;
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], expected[i], 1) << "row " << y << ", edge " << i;
    }
}
