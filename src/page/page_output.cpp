#include "page/page_output.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "page/page_document.h"
#include "platform/app_error.h"
#include "platform/big5.h"
#include "platform/file_error.h"

void RenderPages(const PageDocument& document, QPagedPaintDevice& device, int firstPage, int lastPage) {
    std::vector<int> pages;
    for (int n = firstPage; n <= lastPage; ++n) pages.push_back(n);
    RenderPages(document, device, pages);
}

void RenderPages(const PageDocument& document, QPagedPaintDevice& device, const std::vector<int>& pages) {
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(Big5("無法開始列印工作"));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        document.FPages.at(static_cast<std::size_t>(pages[i] - 1))->Play(painter);
    }
    if (!painter.end())
        throw AppError(Big5("列印工作失敗"));
}

void WritePdf(const PageDocument& document, QIODevice& device) {
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("Varrick"));
    writer.setResolution(document.Printer().dpi);
    writer.setPageLayout(document.Printer().layout);
    RenderPages(document, writer, 1, static_cast<int>(document.FPages.size()));
}

void WritePdf(const PageDocument& document, const std::string& path) {
    QSaveFile file(QFile::decodeName(path.c_str()));
    const auto fail = [&] { return FileError("無法寫入檔案 ", path, file.errorString().toStdString()); };
    if (!file.open(QIODevice::WriteOnly))
        throw fail();
    WritePdf(document, file);
    // The PDF's bytes are still in the file's buffer; commit() would publish the file
    // even when writing them out fails (a full disk), so they are flushed and checked first.
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.commit())
        throw fail();
}
