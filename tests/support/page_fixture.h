#pragma once
#include <QImage>
#include <QPageLayout>
#include <string>
#include <vector>

#include "platform/printer.h"

class PageDocument;
class PagePicture;

// A printer with A4 paper and margins that leave 203 x 289 mm printable.
PrinterGeometry A4Printer(int dpi);

// A page played one to one at its printer's resolution onto a white gray image.
QImage RenderPage(const PagePicture& page, int dpi);

// The symbols zbar reads in a rectangle of a page image (pixels), copied onto a white
// field with a wide quiet zone so that nothing else on the page is seen.
std::vector<std::string> DecodeRegion(const QImage& page, const QRect& region);
