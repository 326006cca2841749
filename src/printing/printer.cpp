#include "printing/printer.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "printing/print_service.h"
#include "printing/queue_resolution.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

std::unique_ptr<QPrinter>& Slot() {
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

std::optional<bool>& WholeDotsSlot() {
    static std::optional<bool> chosen;
    return chosen;
}

bool WholeDotsByDefault(const QPrinter& printer) {
    return SpoolsToService(printer) && printer.resolution() <= kWholeDotsUpToDpi;
}

// The system's default queue; with queues but none marked default, the first, as the
// set-up dialog lists them: the PDF printer only when there is no queue at all.
std::unique_ptr<QPrinter> DefaultPrinter() {
    const QPrinterInfo queue = QPrinterInfo::defaultPrinter();
    if (!queue.isNull())
        return OpenPrintQueue(queue.printerName().toStdString());
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    if (!queues.isEmpty())
        return OpenPrintQueue(queues.front().toStdString());
    return NewPdfPrinter(QPageSize(QPageSize::A4));
}

}  // namespace

std::unique_ptr<QPrinter> OpenPrintQueue(const std::string& name) {
    CheckServiceAnswers();
    const QPrinterInfo queue = QPrinterInfo::printerInfo(QString::fromLocal8Bit(name.c_str()));
    if (queue.isNull())
        throw AppError(Big5("找不到印表機 ") + name);
    auto printer = std::make_unique<QPrinter>(queue, QPrinter::HighResolution);
    // Qt keeps its own default paper and margins unless told the queue's.
    SetQueuePaper(*printer, queue.defaultPageSize());
    printer->setFullPage(false);
    // Drawn at the queue's own resolution, not Qt's 1200: a driver resampling the pages
    // would widen every bar and narrow every space.
    SetQueueResolution(*printer, ResolutionsOf(name).preferred);
    return printer;
}

std::unique_ptr<QPrinter> NewPdfPrinter(const QPageSize& paper) {
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setPageSize(paper);
    pdf->setPageMargins(PdfPrinterMargins(), QPageLayout::Millimeter);
    return pdf;
}

std::unique_ptr<QPrinter> PrinterLike(const QPrinter& chosen) {
    std::unique_ptr<QPrinter> printer = chosen.outputFormat() == QPrinter::NativeFormat
                                            ? OpenPrintQueue(chosen.printerName().toStdString())
                                            : NewPdfPrinter(chosen.pageLayout().pageSize());
    printer->setPageSize(chosen.pageLayout().pageSize());
    printer->setPageOrientation(chosen.pageLayout().orientation());
    if (SpoolsToService(*printer)) SetQueueResolution(*printer, chosen.resolution());
    return printer;
}

void ClearPageSelection(QPrinter& printer) {
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges(QPageRanges());
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    printer.setDuplex(QPrinter::DuplexNone);
    SetJobOption(printer, "page-set", nullptr);
    SetJobOption(printer, "page-ranges", nullptr);
}

QPrinter& CurrentPrinter::Get() {
    auto& printer = Slot();
    if (!printer)
        printer = DefaultPrinter();
    return *printer;
}

PrinterGeometry GeometryOf(const QPrinter& printer) {
    if (!printer.isValid() || printer.resolution() <= 0)
        throw AppError(Big5("沒有可用的印表機"));
    PrinterGeometry geometry = MakeGeometry(printer.resolution(), printer.pageLayout());
    geometry.wholeDots = WholeDotsByDefault(printer);
    geometry.dotsFromMargins = SpoolsToService(printer);
    return geometry;
}

PrinterGeometry CurrentPrinter::Geometry() {
    PrinterGeometry geometry = GeometryOf(Get());
    geometry.wholeDots = WholeDots();
    return geometry;
}

void CurrentPrinter::Replace(std::unique_ptr<QPrinter> printer, std::optional<bool> wholeDots) {
    Slot() = std::move(printer);
    WholeDotsSlot() = wholeDots;
}

bool CurrentPrinter::WholeDots() { return WholeDotsSlot().value_or(WholeDotsByDefault(Get())); }
