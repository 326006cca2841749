// The main window's list kept from loss: whether it holds entries not yet saved, the
// question before a load or the window's closing would lose them, and 儲存清單.
#include <QCheckBox>
#include <QCloseEvent>
#include <QStatusBar>

#include "mainwindow/bar_main.h"
#include "mainwindow/entry_file_writer.h"
#include "mainwindow/entry_list_model.h"
#include "text/big5.h"
#include "text/qt_text.h"
#include "ui/dialogs.h"
#include "ui/handler_errors.h"

namespace {

std::string UnsavedQuestion(std::size_t changes) {
    return Big5("有 ") + std::to_string(changes) + Big5(" 筆變更尚未儲存，要先儲存嗎？");
}

std::string NothingLoadedWarning(const std::string& path, int endedAtNulLine) {
    const std::string file = Utf8ToBig5Lossy(path);
    if (endedAtNulLine > 0)
        return Big5("檔案 ") + file + Big5(" 一開頭就有 NUL 字元，沒有任何項目；清單維持原樣");
    return Big5("檔案 ") + file + Big5(" 是空的，沒有任何項目；清單維持原樣");
}

}  // namespace

void TfmBarCode::WatchListChanges() {
    const auto changed = [this] { listChanged_ = true; };
    connect(model_, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model_, &QAbstractItemModel::modelReset, this, changed);
    connect(model_, &QAbstractItemModel::dataChanged, this, changed);
}

// An empty list has nothing to lose, whatever was deleted to empty it.
bool TfmBarCode::HasUnsavedEntries() const { return listChanged_ && !Entries().empty(); }

bool TfmBarCode::MayReplaceList() {
    if (!HasUnsavedEntries() || !askUnsavedBox->isChecked()) return true;
    const UnsavedAnswer answer = dialogs().AskUnsaved(UnsavedQuestion(unsavedChanges_), Caption());
    if (!answer.askAgain) KeepAskSetting(false);
    switch (answer.choice) {
    case UnsavedChoice::Save: return SaveList();
    case UnsavedChoice::Discard: return true;
    case UnsavedChoice::Cancel: return false;
    }
    return false;
}

bool TfmBarCode::TakeLoadedList(std::vector<std::string> entries, const std::string& path, int endedAtNulLine) {
    if (entries.empty()) {
        dialogs().Warning(NothingLoadedWarning(path, endedAtNulLine), Caption());
        return false;
    }
    if (!MayReplaceList()) return false;
    model_->Replace(std::move(entries));
    listChanged_ = false;
    unsavedChanges_ = 0;
    statusLine->clearMessage();
    showingDuplicates_ = false;
    PlaceCursor(0);
    ReportDuplicates();
    // The list was replaced: show its current entry, not the barcode of one that is gone.
    ImBarCodeShow();
    return true;
}

void TfmBarCode::btSaveListClick() {
    if (Entries().empty()) {
        dialogs().Warning(Big5("沒有資料"), Caption());
        return;
    }
    SaveList();
}

bool TfmBarCode::SaveList() {
    const std::optional<ListSaveChoice> choice = dialogs().SaveList();
    if (!choice) return false;
    WriteEntryFile(choice->path, Entries(), choice->utf8 ? ListEncoding::Utf8 : ListEncoding::Big5);
    listChanged_ = false;
    unsavedChanges_ = 0;
    showingDuplicates_ = false;
    statusLine->showMessage(ToQString(Big5("已將 ") + std::to_string(Entries().size()) + Big5(" 筆存到 ") +
                                      Utf8ToBig5Lossy(choice->path)));
    return true;
}

void TfmBarCode::closeEvent(QCloseEvent* event) {
    // Called from within Qt's event dispatch: an error is parked for it to show, and the
    // window stays open.
    try {
        if (MayReplaceList()) {
            event->accept();
            return;
        }
    } catch (...) {
        ParkCurrentException();
    }
    event->ignore();
}
