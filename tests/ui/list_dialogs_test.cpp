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
        Qt::Key key;  // pressed with Alt; Escape alone
        bool tick;    // 不再詢問, ticked with its own key
        UnsavedChoice choice;
        bool askAgain;
    };
    const Case cases[] = {
        {Qt::Key_S, false, UnsavedChoice::Save, true},
        {Qt::Key_N, true, UnsavedChoice::Discard, false},
        {Qt::Key_C, true, UnsavedChoice::Cancel, true},  // a cancel decides nothing
        {Qt::Key_Escape, false, UnsavedChoice::Cancel, true},
    };
    for (const Case& c : cases) {
        AnswerWhenOpen<QMessageBox>([c](QMessageBox& box) {
            // Keys go to the active window only.
            box.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
            EXPECT_EQ(box.text(), QString::fromUtf8("清單有尚未儲存的變更\n要先儲存嗎？"));
            EXPECT_EQ(box.windowTitle(), QString::fromUtf8("標題"));
            QStringList captions;
            for (QAbstractButton* b : box.buttons()) captions << b->text();
            captions.sort();
            EXPECT_EQ(captions, (QStringList{QString::fromUtf8("&C 取消"), QString::fromUtf8("&N 不儲存"),
                                             QString::fromUtf8("&S 儲存")}));
            ASSERT_NE(box.checkBox(), nullptr);
            EXPECT_EQ(box.checkBox()->text(), QString::fromUtf8("&A 不再詢問"));
            if (c.tick) QTest::keyClick(&box, Qt::Key_A, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return box.checkBox()->isChecked() == c.tick; }));
            QTest::keyClick(&box, c.key, c.key == Qt::Key_Escape ? Qt::NoModifier : Qt::AltModifier);
        });
        const UnsavedAnswer answer = dialogs.AskUnsaved(Big5("清單有尚未儲存的變更\r要先儲存嗎？"), Big5("標題"));
        EXPECT_EQ(answer.choice, c.choice) << c.key;
        EXPECT_EQ(answer.askAgain, c.askAgain) << c.key;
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
