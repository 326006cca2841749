#include "preview/ruler.h"

#include <QPainter>

namespace {

constexpr int kCentimetreTick = 16;
constexpr int kHalfCentimetreTick = 12;
constexpr int kMillimetreTick = 8;
// Where a number stands from its tick: across the ruler, and along it.
constexpr int kHorizontalNumberOffset = 3, kHorizontalNumberTop = 9;
constexpr int kVerticalNumberLeft = 16, kVerticalNumberOffset = -12;

}  // namespace

RulerMarks MarkRuler(int length, int scale) {
    RulerMarks marks;
    if (scale <= 0) return marks;
    for (int i = 0, p = 0; p < length; ++i, p += scale) {
        const int tick = i % 10 == 0 ? kCentimetreTick : i % 5 == 0 ? kHalfCentimetreTick : kMillimetreTick;
        marks.ticks.push_back({p, tick});
        if (i > 0 && i % 10 == 0)
            marks.numbers.push_back({p, QString::number(i / 10)});
    }
    return marks;
}

TRuler::TRuler(QWidget* owner, bool vertical, int left, int top, int width, int height, int scale)
    : QWidget(owner), FVertical(vertical), FScale(scale) {
    setGeometry(left, top, vertical ? width : width * scale, vertical ? height * scale : height);
    setFont(owner->font());
    show();
}

void TRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const RulerMarks marks = MarkRuler(FVertical ? height() : width(), FScale);
    // A line up to, not including, its end point.
    for (const RulerTick& t : marks.ticks) {
        if (FVertical)
            painter.drawLine(1, t.position, t.length - 1, t.position);
        else
            painter.drawLine(t.position, 1, t.position, t.length - 1);
    }
    const QFontMetrics metrics(font());
    for (const RulerNumber& n : marks.numbers) {
        const QPoint topLeft = FVertical ? QPoint(kVerticalNumberLeft, n.position + kVerticalNumberOffset)
                                         : QPoint(n.position + kHorizontalNumberOffset, kHorizontalNumberTop);
        painter.drawText(topLeft + QPoint(0, metrics.ascent()), n.text);
    }
}
