#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "printing/printer.h"
#include "text/big5_validator.h"
#include "text/qt_text.h"
#include "ui/dialog_box.h"
#include "ui/dialog_captions.h"
#include "ui/file_places.h"
#include "ui/printer_setup_dialog.h"
#include "ui/qt_progress.h"
#include "ui/sheet_columns_dialog.h"
#include "ui/serial_dialog.h"
#include "ui/stock_chooser_dialog.h"

namespace {

const char* const kYesCaption = "是";
// Lists, and the spreadsheets a list is read from, in either letter case as Windows names them.
const char* const kListFilter = "清單與試算表 (*.txt *.csv *.tsv *.xlsx *.TXT *.CSV *.TSV *.XLSX)";
const char* const kAllFilesFilter = "所有檔案 (*)";
const char* const kNoCaption = "否";

// A lone carriage return breaks a message's line, as the check messages expect.
QString MessageText(const std::string& big5) {
    QString text = ToQString(big5);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Room the window manager takes beside a title: icon, buttons and padding.
constexpr int kTitleBarExtra = 160;

// A message box sizes itself to its text only; window managers then cut a longer title.
void WidenForTitle(QMessageBox& box) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarExtra;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

void ShowBox(QMessageBox::Icon icon, const std::string& text, const std::string& title) {
    QMessageBox box(icon, ToQString(title), MessageText(text), QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    WidenForTitle(box);
    MarkAsDialogBox(&box);
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8(kOkCaption));
    box.exec();
}

// The parts of Qt's print dialog read or changed here, by their object names.
const char* const kPrinterList = "printers";          // the queue: chosen in 印表機設定
const char* const kDuplexGroup = "duplex";            // labels print on one side
const char* const kFromToRadio = "printRange";        // pages from .. to
const char* const kFromSpin = "from";
const char* const kToSpin = "to";
const char* const kPageSetCombo = "pageSetCombo";     // all, odd, even, in that order
const char* const kPageListRadio = "pagesRadioButton";  // a typed list of pages
const char* const kTabs = "tabs";
const char* const kOptionsTab = "optionsTab";         // colour (PDF only) and duplex
const PageSet kPageSets[] = {PageSet::All, PageSet::Odd, PageSet::Even};
constexpr bool kCollateByDefault = true;

// The pages were laid out for the current printer, so the dialog may not swap it,
// and a sheet holds the pages of one side only. Qt leaves page lists and page sets
// to the print service and so turns them off for the PDF printer; the program picks
// the pages itself, so they stay on.
void FitPrintDialog(QPrintDialog& dialog, const QPrinter& printer) {
    for (const char* name : {kPageListRadio, kPageSetCombo})
        if (auto* choice = dialog.findChild<QWidget*>(name))
            choice->setEnabled(true);
    if (auto* printers = dialog.findChild<QComboBox*>(kPrinterList)) {
        printers->setEnabled(false);
        // Without the print-to-file option Qt lists no entry for its PDF printer and
        // shows a blank name. An entry of ours would be taken for a queue's name when
        // the dialog sets the printer up, so the name is shown in place of an entry.
        if (printer.outputFormat() == QPrinter::PdfFormat && printers->count() == 0)
            printers->setPlaceholderText(QString::fromUtf8(kPdfPrinterName));
    }
    if (auto* duplex = dialog.findChild<QWidget*>(kDuplexGroup)) {
        duplex->setEnabled(false);
        duplex->hide();
    }
    // A tab left with nothing to choose goes too.
    auto* tabs = dialog.findChild<QTabWidget*>(kTabs);
    auto* options = dialog.findChild<QWidget*>(kOptionsTab);
    if (tabs && options) {
        const auto groups = options->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
        if (std::all_of(groups.begin(), groups.end(), [](const QGroupBox* g) { return g->isHidden(); }))
            tabs->removeTab(tabs->indexOf(options));
    }
}

// What the user chose, as the dialog left it on the printer and in its fields.
PrintChoice ReadPrintChoice(const QPrintDialog& dialog, const QPrinter& printer) {
    PrintChoice choice;
    const auto* fromTo = dialog.findChild<QRadioButton*>(kFromToRadio);
    const auto* from = dialog.findChild<QSpinBox*>(kFromSpin);
    const auto* to = dialog.findChild<QSpinBox*>(kToSpin);
    if (fromTo && from && to && fromTo->isChecked()) {
        // As typed: the dialog would turn a backwards range into its first page.
        choice.spans = {{from->value(), to->value()}};
    } else if (printer.printRange() == QPrinter::PageRange) {
        for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
            choice.spans.push_back({range.from, range.to});
    }
    const auto* pageSet = dialog.findChild<QComboBox*>(kPageSetCombo);
    if (pageSet && pageSet->isEnabled() && pageSet->currentIndex() > 0 && pageSet->currentIndex() < 3)
        choice.pageSet = kPageSets[pageSet->currentIndex()];
    choice.copies = printer.copyCount();
    choice.collate = printer.collateCopies();
    choice.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    return choice;
}

// The file the user picked, its folder remembered for the next file dialog.
std::optional<std::string> ChosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString file = dialog.selectedFiles().front();
    RememberFileFolder(file);
    return QFile::encodeName(file).toStdString();
}

}  // namespace

void QtDialogs::Warning(const std::string& text, const std::string& title) {
    ShowBox(QMessageBox::Warning, text, title);
}

void QtDialogs::Error(const std::string& text, const std::string& title) {
    ShowBox(QMessageBox::Critical, text, title);
}

bool QtDialogs::Confirm(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, ToQString(title), MessageText(text), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    MarkAsDialogBox(&box);
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8(kYesCaption));
    box.button(QMessageBox::No)->setText(QString::fromUtf8(kNoCaption));
    return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::InputQuery(const std::string& title, const std::string& prompt, std::string& value) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(ToQString(title));
    MarkAsDialogBox(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(ToQString(prompt), &dialog));
    auto* edit = new QLineEdit(ToQString(value), &dialog);
    edit->setValidator(new Big5Validator(kInputQueryMaxBytes, edit));
    edit->setMinimumWidth(260);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(kOkCaption));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(kCancelCaption));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = ToBig5(edit->text());
    return true;
}

std::optional<std::string> QtDialogs::OpenFile() {
    QFileDialog dialog(QApplication::activeWindow(), QString(), LastFileFolder());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QString::fromUtf8(kListFilter), QString::fromUtf8(kAllFilesFilter)});
    MarkAsDialogBox(&dialog);
    return ChosenFile(dialog);
}

std::optional<std::string> QtDialogs::SaveFile(const std::string& title) {
    QFileDialog dialog(QApplication::activeWindow(), ToQString(title), LastFileFolder());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    MarkAsDialogBox(&dialog);
    return ChosenFile(dialog);
}

bool QtDialogs::PrinterSetup() {
    PrinterSetupDialog dialog(CurrentPrinter::Get(), CurrentPrinter::WholeDots(), QApplication::activeWindow());
    MarkAsDialogBox(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Kept first: a choice the settings file does not take leaves the printer as it was.
    if (const std::optional<PrinterLanguage> language = dialog.ChosenLanguage())
        SaveLanguage(dialog.printers->currentText().toStdString(), *language);
    CurrentPrinter::Replace(dialog.ChosenPrinter(), dialog.ChosenWholeDots());
    return true;
}

std::optional<PrintChoice> QtDialogs::AskPrint(int pageCount) {
    QPrinter& printer = CurrentPrinter::Get();
    // Qt's dialog puts the queue's default paper on the printer; the pages were laid
    // out on the printer's own, which stays.
    const QPageLayout paper = printer.pageLayout();
    // The dialog opens with copies collated every time, not only the first.
    printer.setCollateCopies(kCollateByDefault);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies);
    dialog.setMinMax(1, pageCount);
    // Qt 6.4 refuses a typed list of pages unless the printer already holds a range.
    printer.setFromTo(1, pageCount);
    MarkAsDialogBox(&dialog);
    FitPrintDialog(dialog, printer);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const PrintChoice choice = ReadPrintChoice(dialog, printer);
    // The program sends exactly the pages chosen: the printer must not pick again.
    ClearPageSelection(printer);
    printer.setPageLayout(paper);
    if (!accepted)
        return std::nullopt;
    return choice;
}

std::unique_ptr<Progress> QtDialogs::StartProgress(const std::string& text) {
    return std::make_unique<QtProgress>(ToQString(text), QString::fromUtf8(kCancelCaption),
                                        QApplication::activeWindow());
}

std::optional<StockChoice> QtDialogs::ChooseStock(const StockCatalogue& catalogue, const StockChoice& current,
                                                  StockFit& fit) {
    StockChooserDialog dialog(catalogue, current, fit, QApplication::activeWindow());
    MarkAsDialogBox(&dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    fit.narrowWidth = dialog.NarrowWidth();
    return dialog.Chosen();
}

std::optional<SheetChoice> QtDialogs::ChooseSheetColumns(const Spreadsheet& sheet, const SheetChoice& current) {
    SheetColumnsDialog dialog(sheet, current, QApplication::activeWindow());
    MarkAsDialogBox(&dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Chosen();
}

std::optional<SerialChoice> QtDialogs::AskSerialRun(const SerialChoice& initial, const SerialPreview& preview) {
    SerialDialog dialog(initial, preview, QApplication::activeWindow());
    MarkAsDialogBox(&dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Chosen();
}
