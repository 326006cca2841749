#include "preview/ruler.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int kCentimetreTick = 16;
constexpr int kHalfCentimetreTick = 12;
constexpr int kMillimetreTick = 8;
// Where a number stands from its tick: across the ruler, and along it.
constexpr int kHorizontalNumberOffset = 3, kHorizontalNumberTop = 9;
// Down the side, a number sits just above its centimetre tick, right of the shorter
// ticks, and moves left as far as those allow when it is wider than the room beside the long one.
// A number too wide even so is drawn smaller, down to this.
constexpr int kSmallestNumberPixels = 8;
constexpr int kVerticalNumberLeft = 16, kVerticalNumberAboveTick = 2;

}  // namespace

RulerMarks MarkRuler(int length, int scale) {
    RulerMarks marks;
    if (scale <= 0) return marks;
    for (int i = 0, p = 0; p < length; ++i, p += scale) {
        const int tick = i % 10 == 0 ? kCentimetreTick : i % 5 == 0 ? kHalfCentimetreTick : kMillimetreTick;
        if (tick != kMillimetreTick || scale >= kSmallestMillimetreTickScale) marks.ticks.push_back({p, tick});
        if (i > 0 && i % 10 == 0)
            marks.numbers.push_back({p, QString::number(i / 10)});
    }
    return marks;
}

TRuler::TRuler(QWidget* owner, bool vertical, int left, int top, int width, int height, int scale)
    : QWidget(owner), FVertical(vertical), FScale(scale), millimetres_(vertical ? height : width) {
    setGeometry(left, top, vertical ? width : width * scale, vertical ? height * scale : height);
    setFont(owner->font());
    show();
}

void TRuler::SetScale(int scale) {
    FScale = scale;
    if (FVertical)
        resize(width(), millimetres_ * scale);
    else
        resize(millimetres_ * scale, height());
    update();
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
    const QFont numberFont = NumberFont();
    painter.setFont(numberFont);
    const QFontMetrics metrics(numberFont);
    // Down the side the numbers stand clear of every tick: nothing to blank behind them.
    if (FVertical) painter.setBackgroundMode(Qt::TransparentMode);
    for (const RulerNumber& n : marks.numbers) {
        const QPoint baseline = FVertical ? VerticalNumberBaseline(n, metrics)
                                          : QPoint(n.position + kHorizontalNumberOffset, kHorizontalNumberTop + metrics.ascent());
        painter.drawText(baseline, n.text);
    }
}

QPoint TRuler::VerticalNumberBaseline(const RulerNumber& number, const QFontMetrics& metrics) const {
    const int fitting = width() - 2 - metrics.horizontalAdvance(number.text);
    return {std::max(kMillimetreTick, std::min(kVerticalNumberLeft, fitting)),
            number.position - kVerticalNumberAboveTick};
}

QFont TRuler::NumberFont() const {
    QFont numberFont = font();
    if (!FVertical || numberFont.pixelSize() <= 0) return numberFont;
    const RulerMarks marks = MarkRuler(height(), FScale);
    if (marks.numbers.empty()) return numberFont;
    const QString& widest = marks.numbers.back().text;  // the most digits
    const int room = width() - 2 - kMillimetreTick;
    while (numberFont.pixelSize() > kSmallestNumberPixels && QFontMetrics(numberFont).horizontalAdvance(widest) > room)
        numberFont.setPixelSize(numberFont.pixelSize() - 1);
    return numberFont;
}
