#include "preview/failure_outline.h"

#include <QPainter>

namespace {
constexpr int kPen = 2;
constexpr int kCurrentPen = 4;
}  // namespace

FailureOutline::FailureOutline(QWidget* pageArea) : QWidget(pageArea) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(pageArea->rect());
    raise();
    show();
}

void FailureOutline::SetOutlines(std::vector<QRect> outlines, int current) {
    outlines_ = std::move(outlines);
    current_ = current;
    update();
}

void FailureOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (std::size_t i = 0; i < outlines_.size(); ++i) {
        painter.setPen(QPen(Qt::red, static_cast<int>(i) == current_ ? kCurrentPen : kPen));
        painter.drawRect(outlines_[i]);
    }
}
