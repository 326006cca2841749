#include "ui/sheet_columns_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "spreadsheet/header_guess.h"
#include "spreadsheet/spreadsheet.h"
#include "text/app_error.h"
#include "text/qt_text.h"
#include "ui/dialog_captions.h"

namespace {

const char* const kTitle = "試算表欄位";
const char* const kRowsLabel = "資料列(&R):";
const char* const kSheetLabel = "工作表(&S):";
const char* const kValueLabel = "條碼值的欄(&V):";
const char* const kJoinerLabel = "連接字元(&J):";
const char* const kJoinerHint = "多欄接成一個值時，夾在中間的字元";
const char* const kDescriptionLabel = "說明的欄(&D):";
const char* const kNoDescription = "（無）";
const char* const kHeader = "第一列是標題，不當作資料(&H)";
const char* const kResultLead = "前幾筆: ";
const char* const kNoEntries = "（沒有資料）";

constexpr int kPreviewRows = 8;
constexpr int kResultEntries = 3;
// More columns than a preview can show are not offered; a list's columns come first.
constexpr int kMostColumns = 64;
constexpr int kFewestColumns = 2;
constexpr int kPreviewWidth = 560;
constexpr int kPreviewHeight = 200;

QString Tr(const char* utf8) { return QString::fromUtf8(utf8); }

// "B（品名）": the column, with its first row's text as a hint.
QString ColumnName(int column, const std::vector<SheetPreviewRow>& rows) {
    QString name = QString::fromStdString(ColumnLetters(column));
    if (!rows.empty() && static_cast<std::size_t>(column) <= rows.front().cells.size()) {
        const std::string& first = rows.front().cells[static_cast<std::size_t>(column) - 1];
        if (!first.empty()) name += Tr("（") + ToQString(first) + Tr("）");
    }
    return name;
}

}  // namespace

SheetColumnsDialog::SheetColumnsDialog(const Spreadsheet& sheet, const SheetChoice& current, QWidget* parent)
    : QDialog(parent), sheet_(sheet) {
    setWindowTitle(Tr(kTitle));
    sheetBox = new QComboBox(this);
    for (const std::string& name : sheet.SheetNames()) sheetBox->addItem(QString::fromStdString(name));
    if (sheetBox->count() > 0) {
        // A hidden sheet is listed, but the dialog opens where the spreadsheet opens.
        std::string opening = current.sheet;
        if (opening.empty()) {
            try {
                opening = sheet.FirstSheet();
            } catch (const AppError&) {  // no sheet shown: the first listed, refused as it is read
            }
        }
        sheetBox->setCurrentText(QString::fromStdString(opening));
    }
    preview = new QTableWidget(this);
    preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview->setSelectionMode(QAbstractItemView::NoSelection);
    preview->setMinimumSize(kPreviewWidth, kPreviewHeight);
    valueColumns = new QListWidget(this);
    valueColumns->setMaximumHeight(kPreviewHeight / 2);
    joiner = new QLineEdit(ToQString(current.joiner), this);
    joiner->setPlaceholderText(Tr(kJoinerHint));
    description = new QComboBox(this);
    header = new QCheckBox(Tr(kHeader), this);
    header->setChecked(current.header);
    result = new QLabel(this);
    result->setWordWrap(true);
    result->setTextFormat(Qt::PlainText);

    auto* form = new QFormLayout;
    auto* sheetLabel = new QLabel(Tr(kSheetLabel), this);
    sheetLabel->setBuddy(sheetBox);
    form->addRow(sheetLabel, sheetBox);
    form->addRow(Tr(kValueLabel), valueColumns);
    form->addRow(Tr(kJoinerLabel), joiner);
    form->addRow(Tr(kDescriptionLabel), description);
    form->addRow(QString(), header);
    sheetLabel->setVisible(sheetBox->count() > 0);
    sheetBox->setVisible(sheetBox->count() > 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(Tr(kOkCaption));
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr(kCancelCaption));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    auto* rowsLabel = new QLabel(Tr(kRowsLabel), this);
    rowsLabel->setBuddy(preview);
    layout->addWidget(rowsLabel);
    layout->addWidget(preview, 1);
    layout->addLayout(form);
    layout->addWidget(result);
    layout->addWidget(buttons);

    LoadSheet();
    for (int row = 0; row < valueColumns->count(); ++row) {
        const int column = row + 1;
        const bool chosen = std::find(current.valueColumns.begin(), current.valueColumns.end(), column) !=
                            current.valueColumns.end();
        valueColumns->item(row)->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    description->setCurrentIndex(std::min(current.descriptionColumn, description->count() - 1));
    ShowResult();
    connect(sheetBox, &QComboBox::currentIndexChanged, this, [this] {
        LoadSheet();
        ShowResult();
    });
    connect(valueColumns, &QListWidget::itemChanged, this, [this] { ShowResult(); });
    connect(joiner, &QLineEdit::textChanged, this, [this] { ShowResult(); });
    connect(description, &QComboBox::currentIndexChanged, this, [this] { ShowResult(); });
    connect(header, &QCheckBox::toggled, this, [this] { ShowResult(); });
}

void SheetColumnsDialog::LoadSheet() {
    rows_.clear();
    failure_.clear();
    try {
        rows_ = sheet_.Preview(sheetBox->currentText().toStdString(), kPreviewRows);
    } catch (const AppError& e) {  // said under the preview, and OK refused
        failure_ = ToQString(e.message());
    }
    int columns = kFewestColumns;
    for (const SheetPreviewRow& row : rows_) columns = std::max(columns, static_cast<int>(row.cells.size()));
    columns = std::min(columns, kMostColumns);

    preview->clear();
    preview->setRowCount(static_cast<int>(rows_.size()));
    preview->setColumnCount(columns);
    QStringList letters, numbers;
    for (int c = 1; c <= columns; ++c) letters << QString::fromStdString(ColumnLetters(c));
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        numbers << QString::number(rows_[r].row);
        for (int c = 0; c < columns && static_cast<std::size_t>(c) < rows_[r].cells.size(); ++c)
            preview->setItem(static_cast<int>(r), c, new QTableWidgetItem(ToQString(rows_[r].cells[c])));
    }
    preview->setHorizontalHeaderLabels(letters);
    preview->setVerticalHeaderLabels(numbers);
    preview->resizeColumnsToContents();

    // The columns offered keep what was chosen where the new sheet has them.
    const SheetChoice before = Chosen();
    const QSignalBlocker quietValues(valueColumns);
    const QSignalBlocker quietDescription(description);
    valueColumns->clear();
    description->clear();
    description->addItem(Tr(kNoDescription));
    for (int c = 1; c <= columns; ++c) {
        auto* item = new QListWidgetItem(ColumnName(c, rows_), valueColumns);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool chosen = std::find(before.valueColumns.begin(), before.valueColumns.end(), c) != before.valueColumns.end();
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
        description->addItem(ColumnName(c, rows_));
    }
    description->setCurrentIndex(std::min(before.descriptionColumn, columns));
    // A sheet whose first row names its columns over rows of numbers starts with it as the header.
    if (LooksLikeHeader(rows_)) header->setChecked(true);
}

SheetChoice SheetColumnsDialog::Chosen() const {
    SheetChoice choice;
    choice.sheet = sheetBox->currentText().toStdString();
    choice.valueColumns.clear();
    for (int row = 0; row < valueColumns->count(); ++row)
        if (valueColumns->item(row)->checkState() == Qt::Checked) choice.valueColumns.push_back(row + 1);
    choice.joiner = ToBig5(joiner->text());
    choice.descriptionColumn = std::max(description->currentIndex(), 0);
    choice.header = header->isChecked();
    return choice;
}

void SheetColumnsDialog::ShowResult() {
    const SheetChoice choice = Chosen();
    ok_->setEnabled(failure_.isEmpty() && !choice.valueColumns.empty());
    if (!failure_.isEmpty()) {
        result->setText(failure_);
        return;
    }
    if (choice.valueColumns.empty()) {
        result->setText(QString());
        return;
    }
    try {
        // The preview's cells are Big5 already.
        SheetEntryReader reader(choice, CellEncoding::Big5, {});
        for (const SheetPreviewRow& row : rows_) reader.Row(row.row, row.cells);
        const SheetEntries entries = reader.Take();
        QStringList shown;
        for (std::size_t i = 0; i < entries.entries.size() && i < kResultEntries; ++i)
            shown << ToQString(entries.entries[i]);
        result->setText(Tr(kResultLead) + (shown.isEmpty() ? Tr(kNoEntries) : shown.join(Tr("、"))));
    } catch (const AppError& e) {
        result->setText(ToQString(e.message()));
        ok_->setEnabled(false);
    }
}
