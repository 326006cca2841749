#include "page/printer_geometry.h"

#include <QPageSize>
#include <QRectF>
#include <cmath>

PrinterGeometry MakeGeometry(int dpi, const QPageLayout& layout) {
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    // Whole millimetres, as the device reports them; never more than is printable.
    return {dpi, static_cast<int>(std::floor(printable.width() + 1e-6)),
            static_cast<int>(std::floor(printable.height() + 1e-6)), layout};
}

QMarginsF PdfPrinterMargins() { return {3.5, 4, 3.5, 4}; }

PrinterGeometry PdfPrinterGeometry(int dpi, const QPageSize& paper) {
    return MakeGeometry(dpi, QPageLayout(paper, QPageLayout::Portrait, PdfPrinterMargins(), QPageLayout::Millimeter));
}
