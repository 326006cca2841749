#include "mainwindow/bar_main.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "drawing/screen_barcode.h"
#include "mainwindow/entry_list_model.h"
#include "mainwindow/entry_list_view.h"
#include "mainwindow/event_hooks.h"
#include "mainwindow/image_control.h"
#include "mainwindow/spin_edit.h"
#include "stock/stock_catalogue.h"
#include "symbology/entries.h"
#include "symbology/entry_file.h"
#include "symbology/entry_order.h"
#include "symbology/entry_refusal.h"
#include "text/big5.h"
#include "text/qt_text.h"
#include "ui/dialogs.h"
#include "ui/handler_errors.h"

namespace {
const char* const kAddTitle = "增加條碼項目";
const char* const kAddPrompt = "條碼內容 : ([值];[說明])";
}  // namespace

TfmBarCode::TfmBarCode(Edition edition, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), edition_(edition), dialogs_(dialogs) {
    CreateControls();
    ConnectHandlers();
    FormCreate();
    RefreshMarks();
    stock_.stock = RememberedStock();
    ShowStock();
    RestoreCheckCharacter();
    RestoreListSettings();
    WatchListChanges();
    RestorePrinter();
}

TfmBarCode::~TfmBarCode() = default;

void TfmBarCode::ConnectHandlers() {
    const auto on = [this](auto* sender, auto signal, void (TfmBarCode::*handler)()) {
        connect(sender, signal, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    on(bbnExit, &QPushButton::clicked, &TfmBarCode::bbnExitClick);
    on(bbnPrinter, &QPushButton::clicked, &TfmBarCode::bbnPrinterClick);
    on(bbnOpen, &QPushButton::clicked, &TfmBarCode::bbnOpenClick);
    on(bnnPrinterSetup, &QPushButton::clicked, &TfmBarCode::bnnPrinterSetupClick);
    on(btAdd, &QPushButton::clicked, &TfmBarCode::btAddClick);
    on(btDelete, &QPushButton::clicked, &TfmBarCode::btDeleteClick);
    on(Button1, &QPushButton::clicked, &TfmBarCode::Button1Click);
    on(btStock, &QPushButton::clicked, &TfmBarCode::btStockClick);
    on(btSaveList, &QPushButton::clicked, &TfmBarCode::btSaveListClick);
    on(duplicateWarningBox, &QCheckBox::clicked, &TfmBarCode::ListSettingClick);
    on(askUnsavedBox, &QCheckBox::clicked, &TfmBarCode::ListSettingClick);
    on(btSerial, &QPushButton::clicked, &TfmBarCode::btSerialClick);
    on(serialAction, &QAction::triggered, &TfmBarCode::btSerialClick);
    on(checkCharacterBox, &QCheckBox::clicked, &TfmBarCode::CheckCharacterClick);
    on(checkInCaptionBox, &QCheckBox::clicked, &TfmBarCode::CheckCharacterClick);
    on(moBarCode, &EntryListView::UserChanged, &TfmBarCode::moBarCodeClick);
    on(moBarCode, &EntryListView::MendAsked, &TfmBarCode::MendEntryClick);
    on(moBarCode, &EntryListView::DeleteAsked, &TfmBarCode::btDeleteClick);
    on(model_, &QAbstractItemModel::rowsInserted, &TfmBarCode::ShowUnprintable);
    on(model_, &QAbstractItemModel::rowsRemoved, &TfmBarCode::ShowUnprintable);
    on(model_, &QAbstractItemModel::modelReset, &TfmBarCode::ShowUnprintable);
    // The field is read as typed, so the marks follow each keystroke and step.
    on(SpinEdit3->findChild<QLineEdit*>(), &QLineEdit::textChanged, &TfmBarCode::RefreshMarks);
    on(Edit1, &QLineEdit::textChanged, &TfmBarCode::moBarCodeClick);
    on(CheckBox2, &QCheckBox::clicked, &TfmBarCode::moBarCodeClick);
    on(CheckBox1, &QCheckBox::clicked, &TfmBarCode::CheckBox1Click);
    // The image fills its pane, so it is resized exactly when the pane is; by then
    // it has its new size, which the redraw takes.
    HookEvent(ImBarCode, QEvent::Resize, Guarded([this] { moBarCodeClick(); }));
    new FormActivation(this, Guarded([this] { FormActivate(); }));
}

void TfmBarCode::FormCreate() {
    FFontSize = 8;
    FNarrowWidth = 3;
    FWideWidth = 9;
    FBarHeight = 76;
}

void TfmBarCode::FormActivate() { ImBarCodeShow(); }

void TfmBarCode::moBarCodeClick() { ImBarCodeShow(); }

void TfmBarCode::CheckBox1Click() {
    GroupBox1->setEnabled(CheckBox1->isChecked());
    ImBarCodeShow();
}

void TfmBarCode::ImBarCodeShow() {
    ReadEntrySettings();
    // An empty list shows nothing: the barcode of an entry that is gone stays no longer.
    if (Entries().empty()) {
        ImBarCode->Clear();
        return;
    }
    const int i = CurrentIndex();
    const std::string& entry = Entries()[i];
    ImBarCode->Clear();
    CheckEntry(entry, i + 1, edition_, FMaxChars);

    QImage bitmap = NewWhiteBitmap(ImBarCode->size(), ImBarCode->devicePixelRatioF());
    const ScreenSizes sizes = ScreenSizesFor(screenResolution_ > 0 ? screenResolution_ : logicalDpiY());
    FPixelsPerInch = sizes.pixelsPerInch;
    FMarginX = sizes.marginX;
    FMarginY = sizes.marginY;
    FBarHeightPx = sizes.barHeight;
    PaintScreenBarcode(bitmap, entry, sizes,
                       {CaptionShown(), {FTitle, ValueInCaption(), edition_}, FFontSize, CheckSetting(), CheckInCaption()});
    ImBarCode->SetPicture(std::move(bitmap));
}

void TfmBarCode::btAddClick() {
    std::string text;
    if (dialogs_.InputQuery(Big5(kAddTitle), Big5(kAddPrompt), text) && FindExact(Entries(), text) < 0) {
        model_->Insert(text);
        ++unsavedChanges_;
        SelectRow(FindExact(Entries(), text));
        ReportDuplicates();
    }
    ImBarCodeShow();
}

void TfmBarCode::MendEntryClick() {
    const int i = CurrentIndex();
    if (i < 0) return;
    std::string text = Entries()[i];
    if (!dialogs_.InputQuery(Big5(kAddTitle), Big5(kAddPrompt), text) || text == Entries()[i]) return;
    // As with 新增, an entry the list already holds is not made twice: the entry stays as it was.
    if (const int same = FindExact(Entries(), text); same >= 0 && same != i) return;
    const int row = model_->Mend(i, std::move(text));
    ++unsavedChanges_;
    const QModelIndex index = model_->index(row);
    moBarCode->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    moBarCode->scrollTo(index);
    ReportDuplicates();
    ImBarCodeShow();
}

void TfmBarCode::RefreshMarks() {
    model_->SetChecks(edition_, SpinEdit3->Value());
    moBarCode->viewport()->update();
    ShowUnprintable();
}

void TfmBarCode::ShowUnprintable() {
    std::vector<std::size_t> places = model_->RefusedRows();
    for (std::size_t& place : places) ++place;
    const QString summary = ToQString(UnprintableSummary(places));
    unprintableShown->setText(summary);
    unprintableShown->setToolTip(summary);
    unprintableShown->setVisible(!places.empty());
}

void TfmBarCode::btDeleteClick() {
    const int i = CurrentIndex();
    if (i >= 0) {
        model_->Remove(i);
        ++unsavedChanges_;
        if (!Entries().empty())
            PlaceCursor(std::min(i, static_cast<int>(Entries().size()) - 1));
        // A warning of repeats may no longer hold.
        if (showingDuplicates_) ReportDuplicates();
    }
    ImBarCodeShow();
}

void TfmBarCode::bbnOpenClick() {
    if (const std::optional<std::string> path = dialogs_.OpenFile()) LoadFile(*path);
}

void TfmBarCode::LoadFile(const std::string& path) {
    if (const std::optional<SheetKind> kind = SpreadsheetKind(path))
        return LoadSpreadsheet(path, *kind);
    EntryList list = ReadEntryFile(path);
    if (!TakeLoadedList(std::move(list.entries), path, list.endedAtNulLine))
        return;
    if (list.endedAtNulLine > 0)
        dialogs_.Warning(NulEndWarning(list.endedAtNulLine), Caption());
    if (!list.cutDescriptionLines.empty())
        dialogs_.Warning(LongDescriptionWarning(list.cutDescriptionLines), Caption());
}

void TfmBarCode::bbnExitClick() { close(); }

const std::vector<std::string>& TfmBarCode::Entries() const { return model_->Entries(); }

std::vector<bool> TfmBarCode::SelectedEntries() const {
    std::vector<bool> selected(Entries().size(), false);
    for (const QItemSelectionRange& range : moBarCode->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            selected[row] = true;
    return selected;
}

void TfmBarCode::SelectAllEntries() {
    if (Entries().empty())
        return;
    const QItemSelection all(model_->index(0), model_->index(static_cast<int>(Entries().size()) - 1));
    moBarCode->selectionModel()->select(all, QItemSelectionModel::Select);
}

int TfmBarCode::CurrentIndex() const {
    if (Entries().empty())
        return -1;
    const QModelIndex current = moBarCode->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TfmBarCode::ReadEntrySettings() {
    FMaxChars = SpinEdit3->Value();
    FTitle = MakeTitle(ToBig5(Edit1->text()));
}

int TfmBarCode::NarrowWidthSetting() const { return SpinEdit1->Value(); }
int TfmBarCode::BarLengthSetting() const { return SpinEdit2->Value(); }
bool TfmBarCode::CaptionShown() const { return CheckBox1->isChecked(); }
bool TfmBarCode::ValueInCaption() const { return CheckBox2->isChecked(); }
void TfmBarCode::FocusList() { moBarCode->setFocus(); }

void TfmBarCode::SelectRow(int row) {
    const QModelIndex index = model_->index(row);
    moBarCode->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select);
    moBarCode->scrollTo(index);
}

void TfmBarCode::PlaceCursor(int row) {
    const QModelIndex index = model_->index(row);
    moBarCode->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    moBarCode->scrollTo(index);
}
