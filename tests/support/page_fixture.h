#pragma once
#include <QImage>
#include <QPageLayout>
#include <string>
#include <vector>

#include "page/page_picture.h"
#include "page/printer_geometry.h"

class PageDocument;
class PagePicture;

// A printer with A4 paper and margins that leave 203 x 289 mm printable.
PrinterGeometry A4Printer(int dpi);

// A page played one to one at its printer's resolution onto a white gray image.
QImage RenderPage(const PagePicture& page, int dpi);

// The symbols zbar reads in a rectangle of a page image (pixels), copied onto a white
// field with a wide quiet zone so that nothing else on the page is seen.
std::vector<std::string> DecodeRegion(const QImage& page, const QRect& region);

// The operations of one kind a page holds, in the order they were recorded.
template <typename Op>
std::vector<Op> OpsOf(const PagePicture& page) {
    std::vector<Op> found;
    for (const PageOp& op : page.Ops())
        if (const Op* o = std::get_if<Op>(&op)) found.push_back(*o);
    return found;
}
