#include "support/page_fixture.h"

#include <QPainter>
#include <cmath>

#include "page/page_document.h"
#include "support/image_probe.h"

PrinterGeometry A4Printer(int dpi) {
    return PdfPrinterGeometry(dpi, QPageSize(QPageSize::A4));
}

QImage RenderPage(const PagePicture& page, int dpi) {
    const int width = static_cast<int>(std::ceil(page.MMWidth() / 2540.0 * dpi));
    const int height = static_cast<int>(std::ceil(page.MMHeight() / 2540.0 * dpi));
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.Play(painter);
    return image;
}

std::vector<std::string> DecodeRegion(const QImage& page, const QRect& region) {
    constexpr int kQuiet = 80;
    QImage field(region.width() + 2 * kQuiet, region.height() + 2 * kQuiet, QImage::Format_Grayscale8);
    field.fill(Qt::white);
    {
        QPainter painter(&field);
        painter.drawImage(QPoint(kQuiet, kQuiet), page.copy(region));
    }
    return DecodeSymbols(field);
}
