// The real dialogs that keep the entry list: the question before entries not yet saved are
// lost, and where to save the list.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "text/qt_text.h"
#include "ui/dialog_box.h"
#include "ui/file_places.h"
#include "ui/qt_dialogs.h"

namespace {

const char* const kSaveCaption = "&S 儲存";
const char* const kDiscardCaption = "&N 不儲存";
const char* const kQuestionCancelCaption = "&C 取消";
const char* const kAskAgainCaption = "&A 不再詢問";
const char* const kSaveListTitle = "儲存清單";

// The two kinds of list file, in the order offered: the first is the default.
struct ListFilter {
    const char* filter;
    bool utf8;
};
const ListFilter kListFilters[] = {{"Big5 文字檔 (*.txt)", false}, {"UTF-8 文字檔 (*.txt)", true}};
const char* const kListSuffix = "txt";

}  // namespace

UnsavedAnswer QtDialogs::AskUnsaved(const std::string& text, const std::string& title) {
    QString shown = ToQString(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Question, ToQString(title), shown,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Save)->setText(QString::fromUtf8(kSaveCaption));
    box.button(QMessageBox::Discard)->setText(QString::fromUtf8(kDiscardCaption));
    box.button(QMessageBox::Cancel)->setText(QString::fromUtf8(kQuestionCancelCaption));
    auto* stopAsking = new QCheckBox(QString::fromUtf8(kAskAgainCaption), &box);
    box.setCheckBox(stopAsking);
    MarkAsDialogBox(&box);
    const int pressed = box.exec();
    UnsavedAnswer answer;
    answer.choice = pressed == QMessageBox::Save      ? UnsavedChoice::Save
                    : pressed == QMessageBox::Discard ? UnsavedChoice::Discard
                                                      : UnsavedChoice::Cancel;
    // Not asking again is a choice made with an answer, not with a cancel.
    answer.askAgain = answer.choice == UnsavedChoice::Cancel || !stopAsking->isChecked();
    return answer;
}

std::optional<ListSaveChoice> QtDialogs::SaveList() {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromUtf8(kSaveListTitle), LastFileFolder());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const ListFilter& f : kListFilters) filters << QString::fromUtf8(f.filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromLatin1(kListSuffix));
    MarkAsDialogBox(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString file = dialog.selectedFiles().front();
    RememberFileFolder(file);
    ListSaveChoice choice;
    choice.path = QFile::encodeName(file).toStdString();
    for (const ListFilter& f : kListFilters)
        if (dialog.selectedNameFilter() == QString::fromUtf8(f.filter)) choice.utf8 = f.utf8;
    return choice;
}
