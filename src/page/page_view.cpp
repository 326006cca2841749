#include "page/page_view.h"

#include <QPainter>

#include "page/page_picture.h"

void PaintPageStretched(QPainter& painter, const PagePicture& page, int dpi, const QRect& target) {
    const double pageWidthPx = page.MMWidth() / 2540.0 * dpi;
    const double pageHeightPx = page.MMHeight() / 2540.0 * dpi;
    if (pageWidthPx <= 0 || pageHeightPx <= 0) return;
    painter.save();
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    painter.scale(target.width() / pageWidthPx, target.height() / pageHeightPx);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    page.Play(painter);
    painter.restore();
}
