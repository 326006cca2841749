#pragma once
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <string>
#include <variant>
#include <vector>

#include "page/label_mark.h"

class QPainter;

// What a page holds: drawing operations recorded in printer pixels, played back one
// to one on a printer or PDF, or scaled on screen.
namespace page_op {

struct Line {
    QPoint from, to;
    int penWidth;
    Qt::PenStyle penStyle;
};
struct FillRect {
    QRect rect;  // the filled pixels: right column and bottom row of the corners left out
    QColor color;
};
struct Ellipse {
    QRect box;
    int penWidth;
    QColor brush;
};
struct Arc {
    QRect box;
    double startDegrees;  // counter-clockwise from three o'clock
    double spanDegrees;
    int penWidth;
};
struct Text {
    QPoint topLeft;
    std::string big5;
    int fontPixelHeight;
    QColor background;  // the opaque cell behind the text
    QSize extent;       // the cell, as measured when it was recorded
};
struct Image {
    QRect target;
    QImage image;
};

}  // namespace page_op

using PageOp = std::variant<page_op::Line, page_op::FillRect, page_op::Ellipse, page_op::Arc, page_op::Text, page_op::Image>;

class PagePicture {
public:
    PagePicture(int mmWidth, int mmHeight) : mmWidth_(mmWidth), mmHeight_(mmHeight) {}

    // Size in hundredths of a millimetre, fixed when the page is opened.
    int MMWidth() const { return mmWidth_; }
    int MMHeight() const { return mmHeight_; }

    void Record(PageOp op) { ops_.push_back(std::move(op)); }
    const std::vector<PageOp>& Ops() const { return ops_; }

    // The labels drawn on the page, in the order they were drawn.
    void Mark(LabelMark mark) { marks_.push_back(std::move(mark)); }
    const std::vector<LabelMark>& Marks() const { return marks_; }

    // Plays the page in printer pixels on whatever the painter's transform maps them to.
    void Play(QPainter& painter) const;

private:
    int mmWidth_;
    int mmHeight_;
    std::vector<PageOp> ops_;
    std::vector<LabelMark> marks_;
};
