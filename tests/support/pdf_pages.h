#pragma once
#include <QImage>
#include <QSizeF>

#include "support/image_probe.h"  // DecodeSymbols, for the pages read back
#include <set>
#include <string>
#include <vector>

// What pdfinfo reports of a PDF: its page count and its first page's size in points.
struct PdfInfo {
    int pages = 0;
    QSizeF pageSize;
};
PdfInfo ReadPdfInfo(const std::string& pdf);

// One page (1-based) of a PDF rasterised by pdftoppm as 8-bit gray.
QImage RenderPdfPage(const std::string& pdf, int page, int dpi);


// The barcodes zbar reads on each page of a PDF rendered at dpi, page by page.
std::vector<std::vector<std::string>> PdfPageBarcodes(const std::string& pdf, int dpi);

// The barcodes zbar reads on one page (1-based) of a PDF rendered at dpi; a page that
// does not render fails the test.
std::set<std::string> PdfPageSymbols(const std::string& pdf, int page, int dpi);
