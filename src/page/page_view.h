#pragma once
#include <QRect>

class PagePicture;
class QPainter;

// Plays a page recorded at dpi stretched into target: the page's printable area,
// MMWidth x MMHeight hundredths of a millimetre, fills the rectangle.
void PaintPageStretched(QPainter& painter, const PagePicture& page, int dpi, const QRect& target);
