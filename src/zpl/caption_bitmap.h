#pragma once
#include <QImage>
#include <QPoint>

#include "zpl/zpl_graphic.h"

namespace page_op {
struct Text;
}

// A caption as the page draws it, on the printer's dots in black and white, cut to its ink.
struct CaptionBitmap {
    MonoBitmap bitmap;  // empty when the caption leaves no ink
    QPoint topLeft;     // where its first row and column lie, printer dots on the page
};

// Draws captions through the page's own text drawing, one after another, into one reused image.
class CaptionPainter {
public:
    CaptionBitmap Draw(const page_op::Text& caption);

private:
    QImage image_;
};
