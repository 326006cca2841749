#pragma once
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <optional>

#include "page/page_picture.h"

#include "zpl/zpl_graphic.h"

// A caption as the page draws it, on the printer's dots in black and white, cut to its ink.
struct CaptionBitmap {
    MonoBitmap bitmap;  // empty when the caption leaves no ink
    QPoint topLeft;     // where its first row and column lie, printer dots on the page
};

// Draws captions through the page's own text drawing, one after another, into one image
// painted on throughout: the font and its glyphs are looked up once, not once a caption.
class CaptionPainter {
public:
    CaptionBitmap Draw(const page_op::Text& caption);

private:
    void Grow(QSize least);

    QImage image_;
    std::optional<QPainter> painter_;
    std::optional<OpPlayer> player_;
};
