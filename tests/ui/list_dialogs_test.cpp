// The real dialogs that keep the list, answered while they are open.
#include "ui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "text/big5.h"

namespace {

template <typename Dialog>
void AnswerWhenOpen(const std::function<void(Dialog&)>& answer) {
    QTimer::singleShot(0, [answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            answer(*dialog);
        else
            ADD_FAILURE() << "no dialog opened";
    });
}

}  // namespace

TEST(ListDialogs, TheUnsavedQuestionAnswersSaveDiscardOrCancelAndWhetherToAskAgain) {
    QtDialogs dialogs;
    struct Case {
        const char* button;  // caption pressed; null: Escape
        bool tick;           // 不再詢問
        UnsavedChoice choice;
        bool askAgain;
    };
    const Case cases[] = {
        {"儲存", false, UnsavedChoice::Save, true},
        {"不儲存", true, UnsavedChoice::Discard, false},
        {"取消", true, UnsavedChoice::Cancel, true},  // a cancel decides nothing
        {nullptr, false, UnsavedChoice::Cancel, true},
    };
    for (const Case& c : cases) {
        AnswerWhenOpen<QMessageBox>([c](QMessageBox& box) {
            EXPECT_EQ(box.text(), QString::fromUtf8("清單有尚未儲存的變更\n要先儲存嗎？"));
            EXPECT_EQ(box.windowTitle(), QString::fromUtf8("標題"));
            ASSERT_NE(box.checkBox(), nullptr);
            EXPECT_EQ(box.checkBox()->text(), QString::fromUtf8("不再詢問"));
            box.checkBox()->setChecked(c.tick);
            if (!c.button) {
                QTest::keyClick(&box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box.buttons())
                if (b->text() == QString::fromUtf8(c.button)) b->click();
        });
        const UnsavedAnswer answer = dialogs.AskUnsaved(Big5("清單有尚未儲存的變更\r要先儲存嗎？"), Big5("標題"));
        EXPECT_EQ(answer.choice, c.choice) << (c.button ? c.button : "Escape");
        EXPECT_EQ(answer.askAgain, c.askAgain) << (c.button ? c.button : "Escape");
    }
}

TEST(ListDialogs, TheSaveDialogsFileTypeChoosesTheEncoding) {
    QTemporaryDir settings, files;
    ASSERT_TRUE(settings.isValid() && files.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QString folder = QDir(files.path()).canonicalPath();
    QtDialogs dialogs;
    for (const bool utf8 : {false, true}) {
        AnswerWhenOpen<QFileDialog>([&](QFileDialog& d) {
            EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(d.nameFilters(), (QStringList{QString::fromUtf8("Big5 文字檔 (*.txt)"), QString::fromUtf8("UTF-8 文字檔 (*.txt)")}));
            if (utf8) d.selectNameFilter(d.nameFilters().at(1));
            d.selectFile(folder + "/list");
            QMetaObject::invokeMethod(&d, "accept");
        });
        const std::optional<ListSaveChoice> choice = dialogs.SaveList();
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->path, (folder + "/list.txt").toStdString());  // the suffix added
        EXPECT_EQ(choice->utf8, utf8);
    }
    AnswerWhenOpen<QFileDialog>([](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(dialogs.SaveList());
    EXPECT_EQ(QSettings("Varrick", "Varrick").value("files/lastFolder").toString(), folder);
}
