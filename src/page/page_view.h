#pragma once
#include <QRect>
#include <QTransform>

class PagePicture;
class QPainter;

// A page recorded at dpi shows its printable area, MMWidth x MMHeight hundredths of a
// millimetre: what a printer prints of it, what the preview shows and what is read back.

// The printable area in whole printer dots, from the page's origin.
QRect PrintableDots(const PagePicture& page, int dpi);

// The page's area on screen at `scale` pixels a millimetre, from (0, 0).
QRect ScreenArea(const PagePicture& page, int scale);

// Printer dots onto a rectangle the printable area fills: the one way every view of a page
// and everything drawn over it (outlines of labels) meet. Identity for an empty page.
QTransform PageToArea(const PagePicture& page, int dpi, const QRect& area);

// Plays the page stretched into target through PageToArea.
void PaintPageStretched(QPainter& painter, const PagePicture& page, int dpi, const QRect& target);
