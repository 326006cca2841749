// The main window's list loaded from a spreadsheet: its columns chosen over a preview, and
// every entry checked before the list in the window is replaced.
#include <QFileInfo>

#include "mainwindow/bar_main.h"
#include "mainwindow/entry_list_model.h"
#include "spreadsheet/spreadsheet.h"
#include "symbology/selection_check.h"
#include "text/big5.h"
#include "ui/dialogs.h"

void TfmBarCode::LoadSpreadsheet(const std::string& path, SheetKind kind) {
    // Named in messages as the user sees it in the file dialog: by its name alone.
    const std::string name = Utf8ToBig5Lossy(QFileInfo(QString::fromStdString(path)).fileName().toStdString());
    const Spreadsheet sheet(path, kind, name);
    SheetChoice current = sheetChoice_;
    current.sheet.clear();  // another file's sheets are not this one's
    const std::optional<SheetChoice> choice = dialogs_.ChooseSheetColumns(sheet, current);
    if (!choice) return;
    // Kept even when the list it makes is refused: the user corrects the file, not the choice.
    sheetChoice_ = *choice;
    const SheetEntries list = sheet.Entries(*choice);
    ReadEntrySettings();
    // A cell that cannot be a value stops the load here, named by its sheet, row and column.
    const SelectionVerdict verdict = ::CheckSelection(list.entries, std::vector<bool>(list.entries.size(), true),
                                                      edition_, FMaxChars, list.Places());
    if (verdict == SelectionVerdict::NoData) {
        dialogs_.Warning(WarningText(verdict), Caption());
        return;
    }
    // Asks first when typed entries would go, and names the values that repeat.
    if (!TakeLoadedList(list.entries, path)) return;
    if (!list.cutDescriptionRows.empty()) dialogs_.Warning(list.CutDescriptionWarning(), Caption());
}
