#pragma once
#include <QImage>
#include <QSizeF>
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

// Every Code 39 symbol the zbar referee reads anywhere on a gray image.
std::vector<std::string> DecodeImage(const QImage& gray);
