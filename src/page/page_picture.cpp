#include "page/page_picture.h"

#include <QPainter>
#include <QPainterPath>

#include "page/page_font.h"
#include "platform/qt_text.h"

namespace {

struct Player {
    QPainter& p;

    void operator()(const page_op::Line& op) const {
        p.setPen(QPen(Qt::black, op.penWidth, op.penStyle, Qt::RoundCap));
        p.drawLine(op.from, op.to);
    }
    void operator()(const page_op::FillRect& op) const { p.fillRect(op.rect, op.color); }
    void operator()(const page_op::Ellipse& op) const {
        p.setPen(QPen(Qt::black, op.penWidth));
        p.setBrush(op.brush);
        p.drawEllipse(op.box);
    }
    void operator()(const page_op::Arc& op) const {
        p.setPen(QPen(Qt::black, op.penWidth));
        QPainterPath path;
        path.arcMoveTo(op.box, op.startDegrees);
        path.arcTo(op.box, op.startDegrees, op.spanDegrees);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    void operator()(const page_op::Text& op) const {
        const QFont font = PageFont(op.fontPixelHeight);
        p.fillRect(QRect(op.topLeft, op.extent), op.background);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(op.topLeft.x(), op.topLeft.y() + QFontMetrics(font).ascent()), ToQString(op.big5));
    }
    void operator()(const page_op::Image& op) const { p.drawImage(op.target, op.image); }
};

}  // namespace

void PagePicture::Play(QPainter& painter) const {
    painter.save();
    for (const PageOp& op : ops_)
        std::visit(Player{painter}, op);
    painter.restore();
}
