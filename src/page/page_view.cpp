#include "page/page_view.h"

#include <QPainter>

#include "length/printer_dots.h"
#include "page/page_picture.h"

QRect PrintableDots(const PagePicture& page, int dpi) {
    return QRect(0, 0, DotsFromHundredths(page.MMWidth(), dpi, DotRounding::Down),
                 DotsFromHundredths(page.MMHeight(), dpi, DotRounding::Down));
}

QRect ScreenArea(const PagePicture& page, int scale) {
    return QRect(0, 0, page.MMWidth() * scale / 100, page.MMHeight() * scale / 100);
}

QTransform PageToArea(const PagePicture& page, int dpi, const QRect& area) {
    const double pageWidth = page.MMWidth() / 2540.0 * dpi;
    const double pageHeight = page.MMHeight() / 2540.0 * dpi;
    if (pageWidth <= 0 || pageHeight <= 0) return {};
    return QTransform::fromTranslate(area.left(), area.top()).scale(area.width() / pageWidth, area.height() / pageHeight);
}

void PaintPageStretched(QPainter& painter, const PagePicture& page, int dpi, const QRect& target) {
    if (page.MMWidth() <= 0 || page.MMHeight() <= 0 || dpi <= 0) return;
    painter.save();
    painter.setClipRect(target);
    painter.setTransform(PageToArea(page, dpi, target), true);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    page.Play(painter);
    painter.restore();
}
