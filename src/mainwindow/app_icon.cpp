#include "mainwindow/app_icon.h"

#include <QImage>
#include <QPainter>

namespace {

constexpr int kSide = 32;
// The label's frame inside the 32 x 32 picture.
constexpr QRect kLabel(2, 6, 28, 20);
// The bars: left edge and width in pixels; all run from kBarTop to kBarBottom.
constexpr int kBars[][2] = {{6, 1}, {8, 3}, {13, 2}, {17, 4}, {23, 1}};
constexpr int kBarTop = 10;
constexpr int kBarBottom = 22;

}  // namespace

QIcon AppIcon() {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(kLabel, Qt::black);
    painter.fillRect(kLabel.adjusted(1, 1, -1, -1), Qt::white);
    for (const auto& [x, width] : kBars)
        painter.fillRect(QRect(x, kBarTop, width, kBarBottom - kBarTop + 1), Qt::black);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}
