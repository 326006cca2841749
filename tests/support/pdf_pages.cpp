#include "support/pdf_pages.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/zbar_decode.h"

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
    return QImage(prefix + ".pgm").convertToFormat(QImage::Format_Grayscale8);
}

std::vector<std::string> DecodeImage(const QImage& gray) {
    // zbar wants rows without padding.
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(gray.width()) * gray.height());
    for (int y = 0; y < gray.height(); ++y)
        pixels.insert(pixels.end(), gray.constScanLine(y), gray.constScanLine(y) + gray.width());
    return DecodeCode39(pixels.data(), gray.width(), gray.height());
}
