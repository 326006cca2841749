#pragma once
#include <QFontMetrics>
#include <QString>
#include <QWidget>
#include <vector>

// Where a ruler's ticks and centimetre numbers go, in pixels along the ruler.
struct RulerTick {
    int position;
    int length;
};
struct RulerNumber {
    int position;
    QString text;
};
struct RulerMarks {
    std::vector<RulerTick> ticks;
    std::vector<RulerNumber> numbers;
};

// A tick every scale pixels (a millimetre), long every centimetre, middle every five; below
// kSmallestMillimetreTickScale only the centimetre and five-millimetre ticks, the rest running together.
inline constexpr int kSmallestMillimetreTickScale = 3;
RulerMarks MarkRuler(int length, int scale);

// A millimetre ruler along the top or the left edge of the preview.
class TRuler : public QWidget {
public:
    // The size along the ruler is in millimetres times scale, across it in pixels.
    TRuler(QWidget* owner, bool vertical, int left, int top, int width, int height, int scale);

    // Another scale: the ruler's length along follows it.
    void SetScale(int scale);

    bool FVertical;
    int FScale;

    // The ruler's font, smaller down the side where its numbers would not fit beside the ticks.
    QFont NumberFont() const;
    // Where a number's text starts down a vertical ruler, in the ruler's own pixels.
    QPoint VerticalNumberBaseline(const RulerNumber& number, const QFontMetrics& metrics) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int millimetres_;
};
