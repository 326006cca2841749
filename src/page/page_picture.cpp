#include "page/page_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <optional>

#include "page/page_font.h"
#include "text/qt_text.h"

namespace {

// Plays operations in order. Each paint device change of pen, brush or font costs
// the PDF engine a state change, so a run of fills of one colour goes out as one
// batch of rectangles and the caption font is made once per height.
class Player {
public:
    explicit Player(QPainter& p) : p_(p) { p_.setPen(Qt::NoPen); }
    ~Player() { Flush(); }

    void operator()(const page_op::Line& op) {
        Flush();
        p_.setPen(QPen(Qt::black, op.penWidth, op.penStyle, Qt::RoundCap));
        p_.drawLine(op.from, op.to);
        p_.setPen(Qt::NoPen);
    }
    void operator()(const page_op::FillRect& op) {
        if (!fills_.empty() && op.color != fillColor_) Flush();
        fillColor_ = op.color;
        fills_.push_back(op.rect);
    }
    void operator()(const page_op::Ellipse& op) {
        Flush();
        p_.setPen(QPen(Qt::black, op.penWidth));
        p_.setBrush(op.brush);
        p_.drawEllipse(op.box);
        p_.setPen(Qt::NoPen);
    }
    void operator()(const page_op::Arc& op) {
        Flush();
        p_.setPen(QPen(Qt::black, op.penWidth));
        QPainterPath path;
        path.arcMoveTo(op.box, op.startDegrees);
        path.arcTo(op.box, op.startDegrees, op.spanDegrees);
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(path);
        p_.setPen(Qt::NoPen);
    }
    void operator()(const page_op::Text& op) {
        Flush();
        Fill(op.background, QRect(op.topLeft, op.extent));
        if (!font_ || fontPixelHeight_ != op.fontPixelHeight) {
            font_ = PageFont(op.fontPixelHeight);
            fontPixelHeight_ = op.fontPixelHeight;
            ascent_ = QFontMetrics(*font_).ascent();
            p_.setFont(*font_);
        }
        p_.setPen(Qt::black);
        p_.drawText(QPoint(op.topLeft.x(), op.topLeft.y() + ascent_), ToQString(op.big5));
        p_.setPen(Qt::NoPen);
    }
    void operator()(const page_op::Image& op) {
        Flush();
        p_.drawImage(op.target, op.image);
    }

private:
    void Flush() {
        if (fills_.empty()) return;
        if (fills_.size() == 1)
            Fill(fillColor_, fills_.front());
        else {
            SetBrush(fillColor_);
            p_.drawRects(fills_.data(), static_cast<int>(fills_.size()));
        }
        fills_.clear();
    }
    void Fill(const QColor& color, const QRect& rect) {
        SetBrush(color);
        p_.drawRect(rect);
    }
    void SetBrush(const QColor& color) {
        if (p_.brush().style() == Qt::SolidPattern && p_.brush().color() == color) return;
        p_.setBrush(color);
    }

    QPainter& p_;
    std::vector<QRect> fills_;
    QColor fillColor_;
    std::optional<QFont> font_;
    int fontPixelHeight_ = 0;
    int ascent_ = 0;
};

}  // namespace

void PagePicture::Play(QPainter& painter) const {
    painter.save();
    {
        Player player(painter);
        for (const PageOp& op : ops_)
            std::visit(player, op);
    }
    painter.restore();
}
