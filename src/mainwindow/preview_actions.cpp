// The main window's actions that turn entries into label pages: preview all or the
// selected entries, and printer set-up.
#include <QPrinter>
#include <QScopeGuard>
#include <memory>

#include "layout/label_pages.h"
#include "layout/stock_pages.h"
#include "mainwindow/bar_main.h"
#include "preview/fm_preview.h"
#include "printing/printer.h"
#include "stock/stock_catalogue.h"
#include "symbology/selection_check.h"
#include "text/big5.h"
#include "ui/application.h"
#include "ui/dialogs.h"

namespace {
// Pages the preview keeps laid out: the one on display and a few it has just shown.
constexpr std::size_t kPreviewPagesHeld = 8;
}  // namespace

void TfmBarCode::bbnPrinterClick() {
    ReadEntrySettings();
    SelectAllEntries();
    RunPreview();
}

void TfmBarCode::Button1Click() {
    ReadEntrySettings();
    RunPreview();
}

void TfmBarCode::RunPreview() {
    if (!CheckSelection()) {
        FocusList();
        return;
    }
    std::unique_ptr<TFmPreview> document;
    // The printer's own paper comes back once the labels on the stock's are done with.
    std::optional<QPageLayout> paper;
    const auto restorePaper = qScopeGuard([&paper] {
        if (paper) CurrentPrinter::Get().setPageLayout(*paper);
    });
    try {
        const PrinterGeometry geometry = PutStockPaper(paper);
        document = std::make_unique<TFmPreview>(this, geometry, dialogs());
    } catch (...) {
        // No usable printer: the error is shown and the action ends as after a warning.
        dialogs().Error(CurrentExceptionText(), Big5(kProgramCaption));
        FocusList();
        return;
    }
    {
        // The document is freed, and the field cleared, on every way out, errors included.
        FPreview = document.get();
        const auto release = qScopeGuard([this, &document] {
            FPreview = nullptr;
            document.reset();
        });
        LayoutLabels();
        FPreview->Preview();
    }
    FocusList();
}

void TfmBarCode::Button2Click() {
    if (!FPreview) return;  // only a running preview has a document to lay out on
    ReadEntrySettings();
    if (CheckSelection())
        LayoutLabels();
    FocusList();
}

void TfmBarCode::bnnPrinterSetupClick() {
    if (dialogs().PrinterSetup()) RememberPrinter();
}

bool TfmBarCode::CheckSelection() {
    const SelectionVerdict verdict = ::CheckSelection(Entries(), SelectedEntries(), edition(), FMaxChars);
    if (verdict == SelectionVerdict::GoAhead) return true;
    dialogs().Warning(WarningText(verdict), Caption());
    return false;
}

void TfmBarCode::LayoutLabels() {
    FNarrowWidth = NarrowWidthSetting();
    FWideWidth = 3 * FNarrowWidth;
    FBarHeight = BarLengthSetting();
    LabelSettings settings;
    settings.edition = edition();
    settings.narrowWidth = FNarrowWidth;
    settings.barHeight = FBarHeight;
    settings.maxChars = FMaxChars;
    settings.printCaption = CaptionShown();
    settings.title = FTitle;
    settings.valueInCaption = ValueInCaption();
    settings.checkCharacter = CheckSetting() == CheckCharacter::Modulo43;
    settings.captionShowsCheck = CheckInCaption();
    // The page count is known at once; each page is laid out when it is shown, printed or saved.
    if (Stock().stock.empty()) {
        FPreview->SetLabelOutlines({});
        FPreview->MakePagesFrom(std::make_unique<LabelPages>(*FPreview, Entries(), SelectedEntries(), settings),
                                kPreviewPagesHeld);
        return;
    }
    auto pages = std::make_unique<StockPages>(*FPreview, Catalogue().Stock(Stock().stock), Entries(),
                                              SelectedEntries(), settings,
                                              StockRun{Stock().start, Stock().copies, QueueOffset()});
    FPreview->SetLabelOutlines(pages->LabelRects());
    FPreview->MakePagesFrom(std::move(pages), kPreviewPagesHeld);
}
