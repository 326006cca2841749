#include "page/page_printing.h"

#include <QPrinter>
#include <algorithm>

#include "page/page_document.h"
#include "page/page_output.h"
#include "platform/app_error.h"
#include "platform/big5.h"
#include "platform/print_service.h"

void PrintPages(const PageDocument& document, QPrinter& printer, int firstPage, int lastPage) {
    std::vector<int> pages;
    for (int n = firstPage; n <= lastPage; ++n) pages.push_back(n);
    PrintPages(document, printer, pages);
}

void PrintPages(const PageDocument& document, QPrinter& printer, const std::vector<int>& pages) {
    const int count = static_cast<int>(document.FPages.size());
    const auto outside = [count](int n) { return n < 1 || n > count; };
    if (pages.empty() || std::any_of(pages.begin(), pages.end(), outside))
        throw AppError(Big5("列印範圍錯誤"));
    // Pages are recorded in the printer's pixels: any other resolution would scale them.
    if (printer.resolution() != document.Printer().dpi)
        throw AppError(Big5("印表機解析度與頁面不符"));

    printer.setDocName(QString());
    printer.setFullPage(false);
    CheckQueueTakesJobs(printer);
    RenderPages(document, printer, pages);
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        throw AppError(Big5("列印工作失敗"));
    CheckJobAccepted(printer);
}
