#include "printing/page_printing.h"

#include <QFile>
#include <QPrinter>
#include <algorithm>

#include "page/document_pages.h"
#include "page/page_document.h"
#include "page/page_output.h"
#include "page/page_source.h"
#include "page/unnamed_file.h"
#include "printing/print_service.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "text/file_error.h"

bool PrintPages(const PageDocument& document, QPrinter& printer, int firstPage, int lastPage, Progress* progress) {
    std::vector<int> pages;
    for (int n = firstPage; n <= lastPage; ++n) pages.push_back(n);
    return PrintPages(document, printer, pages, progress);
}

bool PrintPages(const PageDocument& document, QPrinter& printer, const std::vector<int>& pages, Progress* progress) {
    const int count = static_cast<int>(document.FPages.size());
    const auto outside = [count](int n) { return n < 1 || n > count; };
    if (pages.empty() || std::any_of(pages.begin(), pages.end(), outside))
        throw AppError(Big5("列印範圍錯誤"));
    // Pages are recorded in the printer's pixels: any other resolution would scale them.
    if (printer.resolution() != document.Printer().dpi)
        throw AppError(Big5("印表機解析度與頁面不符"));

    printer.setDocName(QString());
    printer.setFullPage(false);
    const DocumentPages all(document);
    const ChosenPages chosen(all, pages);
    // The sheets go on the paper the pages were laid out on, and the job asks for that
    // paper: whatever a dialog has since put on the printer, nothing is cut off.
    const PrinterGeometry& sheet = document.Printer();
    printer.setPageLayout(sheet.layout);

    if (!SpoolsToService(printer)) {
        if (printer.outputFileName().isEmpty())
            throw AppError(Big5("無法開始列印工作"));
        return WritePdf(chosen, sheet, QFile::encodeName(printer.outputFileName()).toStdString(), progress);
    }
    CheckQueueTakesJobs(printer);
    // The whole job is made before the queue hears of it, so stopping sends nothing; in a
    // file without a name, so that a signal at any point leaves nothing behind.
    const std::unique_ptr<QFile> job = UnnamedTemporaryFile();
    const auto fail = [&] { return TemporaryFolderError(job->errorString().toStdString()); };
    try {
        if (!WritePdf(chosen, sheet, *job, progress))
            return false;
    } catch (const PdfWriteFailed&) {
        throw fail();
    }
    // A write that went past the buffer may have failed while the flush has nothing left to fail on.
    if (!job->flush() || job->error() != QFileDevice::NoError)
        throw fail();
    SubmitPdf(printer, ReopenPath(*job));
    return true;
}
