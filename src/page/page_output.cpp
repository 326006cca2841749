#include "page/page_output.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "page/page_document.h"
#include "platform/app_error.h"
#include "platform/big5.h"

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

void WritePdf(const PageDocument& document, const std::string& path) {
    QSaveFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(Big5("無法寫入檔案 ") + path + " (" + file.errorString().toLocal8Bit().toStdString() + ")");
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Varrick"));
        writer.setResolution(document.Printer().dpi);
        writer.setPageLayout(document.Printer().layout);
        RenderPages(document, writer, 1, static_cast<int>(document.FPages.size()));
    }
    if (!file.commit())
        throw AppError(Big5("無法寫入檔案 ") + path + " (" + file.errorString().toLocal8Bit().toStdString() + ")");
}
