#pragma once
#include <QDialog>
#include <vector>

#include "spreadsheet/spreadsheet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// "試算表欄位": the first rows of a spreadsheet, and the columns that make the list from them:
// the value's (one, or several joined), the description's, whether the first row is a
// header, and in a workbook the sheet. The first entries the choice makes are shown below.
class SheetColumnsDialog : public QDialog {
public:
    SheetColumnsDialog(const Spreadsheet& sheet, const SheetChoice& current, QWidget* parent);

    SheetChoice Chosen() const;

    QComboBox* sheetBox;        // a workbook's sheets; hidden for CSV
    QTableWidget* preview;      // the first rows, columns headed A, B, ...
    QListWidget* valueColumns;  // checkable, joined in the sheet's order
    QLineEdit* joiner;
    QComboBox* description;     // none, then the columns
    QCheckBox* header;
    QLabel* result;             // the first entries the choice makes, or why it makes none

private:
    // Reads the sheet chosen and shows its first rows; the columns offered follow them.
    void LoadSheet();
    void ShowResult();

    const Spreadsheet& sheet_;
    std::vector<SheetPreviewRow> rows_;
    QString failure_;  // why the sheet chosen cannot be read, if it cannot
    QPushButton* ok_;
};
