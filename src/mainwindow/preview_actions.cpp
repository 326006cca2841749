// The main window's actions that turn entries into label pages: preview all or the
// selected entries, and printer set-up.
#include <QScopeGuard>
#include <memory>

#include "layout/label_layout.h"
#include "layout/label_pages.h"
#include "mainwindow/bar_main.h"
#include "preview/fm_preview.h"
#include "printing/printer.h"
#include "symbology/selection_check.h"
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
    try {
        document = std::make_unique<TFmPreview>(this, CurrentPrinter::Geometry(), dialogs());
    } catch (...) {
        // No usable printer: the error is shown and the action ends as after a warning.
        dialogs().Error(CurrentExceptionText(), kApplicationTitle);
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

void TfmBarCode::bnnPrinterSetupClick() { dialogs().PrinterSetup(); }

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
    settings.caption = {FTitle, ValueInCaption(), edition()};
    // The grid gives the page count at once; each page is laid out when it is shown,
    // printed or saved.
    FPreview->MakePagesFrom(std::make_unique<LabelPages>(*FPreview, Entries(), SelectedEntries(), settings),
                            kPreviewPagesHeld);
}
