#include "support/pdf_pages.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>


PdfInfo ReadPdfInfo(const std::string& pdf) {
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(pdf)});
    if (!info.waitForFinished(30000) || info.exitCode() != 0) return {};
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    PdfInfo result;
    if (const auto pages = QRegularExpression(R"(Pages:\s+(\d+))").match(out); pages.hasMatch())
        result.pages = pages.captured(1).toInt();
    if (const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(out); size.hasMatch())
        result.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return result;
}

QImage RenderPdfPage(const std::string& pdf, int page, int dpi) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath("page");
    const int rc = QProcess::execute("pdftoppm", {"-q", "-r", QString::number(dpi), "-gray", "-singlefile", "-f",
                                                  QString::number(page), "-l", QString::number(page),
                                                  QString::fromStdString(pdf), prefix});
    if (rc != 0) return {};
    // A sheet at 600 dpi is past Qt's default limit, which reckons in 32-bit pixels.
    QImageReader::setAllocationLimit(512);
    return QImage(prefix + ".pgm").convertToFormat(QImage::Format_Grayscale8);
}

std::vector<std::vector<std::string>> PdfPageBarcodes(const std::string& pdf, int dpi) {
    std::vector<std::vector<std::string>> found;
    for (int page = 1; page <= ReadPdfInfo(pdf).pages; ++page)
        found.push_back(DecodeSymbols(RenderPdfPage(pdf, page, dpi)));
    return found;
}

std::set<std::string> PdfPageSymbols(const std::string& pdf, int page, int dpi) {
    const QImage image = RenderPdfPage(pdf, page, dpi);
    EXPECT_FALSE(image.isNull()) << pdf << " page " << page;
    const std::vector<std::string> found = DecodeSymbols(image);
    return {found.begin(), found.end()};
}
