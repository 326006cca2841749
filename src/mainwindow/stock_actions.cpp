// The main window's label stock: choosing it, with the start, the copies and the current
// queue's offset, and putting its paper on the printer while its labels are laid out.
#include <QLabel>
#include <QPrinter>
#include <algorithm>

#include "printing/queue_paper.h"
#include "printing/stock_paper.h"
#include "mainwindow/bar_main.h"
#include "printing/print_service.h"
#include "printing/printer.h"
#include "settings/user_settings.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "stock/stock_summary.h"
#include "mainwindow/spin_edit.h"
#include "symbology/code39.h"
#include "symbology/entries.h"
#include "ui/dialogs.h"

namespace {

const char* const kGrid = "依條碼大小";
const char* const kStockKey = "stock/product";
const char* const kStartAndCopies = "%1，從第 %2 張開始，每筆 %3 份";

// Symbol characters of the longest value the list draws, start and stop among them.
std::size_t LongestSymbols(const std::vector<std::string>& entries, Edition edition, CheckCharacter check) {
    std::size_t longest = 0;
    for (const std::string& entry : entries) {
        const std::string value = SplitEntry(entry).value;
        if (IsDrawableValue(value)) longest = std::max(longest, EncodeValue(value, edition, check).size());
    }
    return longest;
}

// The queue the offset belongs to; the PDF printer has none.
std::string QueueName(const QPrinter& printer) {
    return SpoolsToService(printer) ? printer.printerName().toStdString() : std::string();
}

}  // namespace

std::string RememberedStock() { return UserSettings().value(QString::fromLatin1(kStockKey)).toString().toStdString(); }

void RememberStock(const std::string& name) {
    QSettings settings = UserSettings();
    if (name.empty())
        settings.remove(QString::fromLatin1(kStockKey));
    else
        settings.setValue(QString::fromLatin1(kStockKey), QString::fromStdString(name));
    SaveUserSettings(settings);
}

const StockCatalogue& TfmBarCode::Catalogue() {
    if (!catalogue_) catalogue_ = std::make_unique<StockCatalogue>(StockFolders());
    return *catalogue_;
}

void TfmBarCode::btStockClick() {
    StockChoice current = stock_;
    current.queue = QueueName(CurrentPrinter::Get());
    try {
        current.offset = QueueOffset();
    } catch (const BadSavedOffset& e) {
        // The chooser is where it is set again: said, then opened on none.
        dialogs().Warning(e.message(), Caption());
    }
    StockFit fit;
    fit.narrowWidth = NarrowWidthSetting();
    fit.dpi = CurrentPrinter::Get().resolution();
    fit.aroundValue = CheckSetting() == CheckCharacter::Modulo43 ? 3 : 2;
    fit.longestSymbols = LongestSymbols(Entries(), edition(), CheckSetting());
    const std::optional<StockChoice> chosen = dialogs().ChooseStock(Catalogue(), current, fit);
    if (!chosen) return;
    if (fit.narrowWidth != NarrowWidthSetting()) {
        SpinEdit1->SetValue(fit.narrowWidth);
        moBarCodeClick();
    }
    if (!chosen->queue.empty()) SaveOffset(chosen->queue, chosen->offset);
    RememberStock(chosen->stock);
    stock_ = *chosen;
    ShowStock();
}

void TfmBarCode::ShowStock() {
    if (stock_.stock.empty()) {
        stockShown->setText(QString::fromUtf8(kGrid));
        stockShown->setToolTip(QString());
        return;
    }
    stockShown->setText(QString::fromUtf8(kStartAndCopies)
                            .arg(QString::fromStdString(stock_.stock))
                            .arg(stock_.start)
                            .arg(stock_.copies));
    // A product remembered from an earlier run is shown by name until the catalogue is read.
    stockShown->setToolTip(catalogue_ ? QString::fromStdString(StockSummary(Catalogue().Stock(stock_.stock)))
                                      : QString());
}

PrinterGeometry TfmBarCode::PutStockPaper(std::optional<QPageLayout>& before) {
    if (stock_.stock.empty()) return CurrentPrinter::Geometry();
    const LabelStock& stock = Catalogue().Stock(stock_.stock);
    QPrinter& printer = CurrentPrinter::Get();
    before = printer.pageLayout();
    if (!SpoolsToService(printer)) {
        printer.setPageLayout(StockPaperGeometry(stock, printer.resolution()).layout);
        PrinterGeometry geometry = CurrentPrinter::Geometry();
        geometry.handedUpright = TurnsLabel(stock);
        return geometry;
    }
    // The queue's least margins for that paper, and a tall single label turned, as the
    // command line puts them; bars on whole dots as chosen.
    const bool wholeDots = CurrentPrinter::WholeDots();
    PrinterGeometry geometry = PutOnStockPaper(printer, stock);
    geometry.wholeDots = wholeDots;
    return geometry;
}

PrinterOffset TfmBarCode::QueueOffset() {
    const std::string queue = QueueName(CurrentPrinter::Get());
    return queue.empty() ? PrinterOffset{} : SavedOffset(queue);
}
