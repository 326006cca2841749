// The main window's printer, kept per edition in the user's settings once set up: its
// queue, paper, orientation and whole dots. A queue gone by the next start leaves the
// default printer, and the status line says so.
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>

#include "mainwindow/bar_main.h"
#include "printing/print_service.h"
#include "printing/printer.h"
#include "settings/user_settings.h"
#include "text/big5.h"
#include "text/qt_text.h"
#include "ui/dialog_captions.h"
#include "ui/dialogs.h"

namespace {

const char* const kQueueKey = "queue";  // empty for the PDF printer
const char* const kPaperNameKey = "paperName";
const char* const kPaperWidthKey = "paperWidth";  // millimetres
const char* const kPaperHeightKey = "paperHeight";
const char* const kLandscapeKey = "landscape";
const char* const kWholeDotsKey = "wholeDots";

QString Key(Edition edition, const char* name) {
    return QStringLiteral("printer/%1/%2")
        .arg(QLatin1String(edition == Edition::Basic ? "basic" : "fullAscii"), QLatin1String(name));
}

std::string PrinterName(const QPrinter& printer) {
    return SpoolsToService(printer) ? ServiceQueue(printer) : Big5ToUtf8(Big5(kPdfPrinterName));
}

}  // namespace

void TfmBarCode::RememberPrinter() {
    const QPrinter& printer = CurrentPrinter::Get();
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    auto settings = UserSettings();
    settings.setValue(Key(edition_, kQueueKey),
                      SpoolsToService(printer) ? QString::fromStdString(ServiceQueue(printer)) : QString());
    settings.setValue(Key(edition_, kPaperNameKey), layout.pageSize().name());
    settings.setValue(Key(edition_, kPaperWidthKey), size.width());
    settings.setValue(Key(edition_, kPaperHeightKey), size.height());
    settings.setValue(Key(edition_, kLandscapeKey), layout.orientation() == QPageLayout::Landscape);
    settings.setValue(Key(edition_, kWholeDotsKey), CurrentPrinter::WholeDots());
    SaveUserSettings(settings);
}

void TfmBarCode::RestorePrinter() {
    const auto settings = UserSettings();
    if (!settings.contains(Key(edition_, kQueueKey))) return;
    const QString queue = settings.value(Key(edition_, kQueueKey)).toString();
    const QSizeF size(settings.value(Key(edition_, kPaperWidthKey)).toDouble(),
                      settings.value(Key(edition_, kPaperHeightKey)).toDouble());
    const QPageSize paper(size, QPageSize::Millimeter, settings.value(Key(edition_, kPaperNameKey)).toString(),
                          QPageSize::FuzzyMatch);
    const QPageLayout::Orientation orientation =
        settings.value(Key(edition_, kLandscapeKey)).toBool() ? QPageLayout::Landscape : QPageLayout::Portrait;
    const bool wholeDots = settings.value(Key(edition_, kWholeDotsKey), true).toBool();

    std::unique_ptr<QPrinter> printer;
    if (queue.isEmpty()) {
        if (paper.isValid()) printer = NewPdfPrinter(paper);
    } else if (QPrinterInfo::availablePrinterNames().contains(queue)) {
        try {
            printer = OpenPrintQueue(queue.toStdString());
            if (paper.isValid()) SetQueuePaper(*printer, paper);
        } catch (...) {
            printer.reset();  // said below, as a queue that is gone
        }
    }
    if (!printer) {
        const std::string gone = queue.isEmpty() ? Big5ToUtf8(Big5(kPdfPrinterName)) : queue.toStdString();
        statusLine->showMessage(ToQString(Big5("上次用的印表機 ") + Utf8ToBig5Lossy(gone) +
                                          Big5(" 已不在，改用預設的印表機 ") +
                                          Utf8ToBig5Lossy(PrinterName(CurrentPrinter::Get()))));
        return;
    }
    printer->setPageOrientation(orientation);
    CurrentPrinter::Replace(std::move(printer), wholeDots);
}
