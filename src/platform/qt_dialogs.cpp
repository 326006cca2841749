#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/big5_validator.h"
#include "platform/printer.h"
#include "platform/qt_text.h"

namespace {

const char* const kDialogBoxProperty = "varrickDialogBox";
const char* const kOkCaption = "確定";
const char* const kCancelCaption = "取消";
const char* const kYesCaption = "是";
const char* const kNoCaption = "否";

// A lone carriage return breaks a message's line, as the check messages expect.
QString MessageText(const std::string& big5) {
    QString text = ToQString(big5);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void ShowBox(QMessageBox::Icon icon, const std::string& text, const std::string& title) {
    QMessageBox box(icon, ToQString(title), MessageText(text), QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    MarkAsDialogBox(&box);
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8(kOkCaption));
    box.exec();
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
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setFileMode(QFileDialog::ExistingFile);
    MarkAsDialogBox(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

std::optional<std::string> QtDialogs::SaveFile(const std::string& title) {
    QFileDialog dialog(QApplication::activeWindow(), ToQString(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setProperty(kDialogBoxProperty, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

bool QtDialogs::PrinterSetup() {
    // The dialog works on a new printer object, so a cancelled dialog leaves the
    // current printer exactly as it was.
    QPrinter& current = CurrentPrinter::Get();
    auto chosen = std::make_unique<QPrinter>(QPrinter::HighResolution);
    chosen->setOutputFormat(current.outputFormat());
    if (current.outputFormat() == QPrinter::NativeFormat)
        chosen->setPrinterName(current.printerName());
    chosen->setPageLayout(current.pageLayout());
    QPrintDialog dialog(chosen.get(), QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setProperty(kDialogBoxProperty, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    CurrentPrinter::Replace(PrinterLike(*chosen));
    return true;
}

std::optional<std::pair<int, int>> QtDialogs::PrintRange(int firstPage, int lastPage) {
    QPrinter& printer = CurrentPrinter::Get();
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(firstPage, lastPage);
    printer.setFromTo(firstPage, lastPage);
    dialog.setProperty(kDialogBoxProperty, true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const bool ranged = dialog.printRange() == QAbstractPrintDialog::PageRange;
    const std::pair chosen{dialog.fromPage(), dialog.toPage()};
    // The program picks the pages itself; the printer must not narrow the job again.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges(QPageRanges());
    if (!accepted)
        return std::nullopt;
    // A range is reported only when the user chose one; "all" means every page.
    return ranged ? chosen : std::pair{firstPage, lastPage};
}

bool IsDialogBox(const QWidget* window) { return window && window->property(kDialogBoxProperty).toBool(); }

void MarkAsDialogBox(QWidget* window) { window->setProperty(kDialogBoxProperty, true); }
