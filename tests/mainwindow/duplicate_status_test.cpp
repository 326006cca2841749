// The status line names the values that repeat after a load or an addition; a box turns it off.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QStatusBar>

#include "symbology/duplicate_values.h"
#include "text/big5.h"
#include "window_fixture.h"

namespace {
std::string Status(const TfmBarCode& form) { return form.statusLine->currentMessage().toStdString(); }
}  // namespace

TEST_F(WindowTest, TheStatusLineNamesValuesThatRepeat) {
    EXPECT_TRUE(form->duplicateWarningBox->isChecked());
    Load("A1;box\nB2\nA1;bag\n");
    EXPECT_EQ(Status(*form), "1 個條碼值重複（共 2 筆）：A1（2 筆）");
    EXPECT_TRUE(dialogs.warnings.empty());  // a warning in passing, not a box

    Load("A1\nB2\n");
    EXPECT_EQ(Status(*form), "");
    Add("b2;again");  // full ASCII spells lower case apart
    EXPECT_EQ(Status(*form), "");
    Add("B2;bag");
    EXPECT_EQ(Status(*form), "1 個條碼值重複（共 2 筆）：B2（2 筆）");
    // Deleting one of them ends the warning. The cursor is on the entry just added.
    form->btDeleteClick();
    EXPECT_EQ(Status(*form), "");

    Open(Edition::Basic);  // where b2 and B2 are one value
    Load("b2\nB2\n");
    EXPECT_EQ(Status(*form), "1 個條碼值重複（共 2 筆）：B2（2 筆）");
    // Turned off, it says nothing, and stays off in the next window.
    QTest::mouseClick(form->duplicateWarningBox, Qt::LeftButton);
    EXPECT_EQ(Status(*form), "");
    Open(Edition::FullAscii);
    EXPECT_FALSE(form->duplicateWarningBox->isChecked());
    Load("A1\nA1\n");
    EXPECT_EQ(Status(*form), "");
    QTest::mouseClick(form->duplicateWarningBox, Qt::LeftButton);  // on again: the list is looked at now
    EXPECT_EQ(Status(*form), "1 個條碼值重複（共 2 筆）：A1（2 筆）");
}

TEST_F(WindowTest, AListSettingThatCannotBeKeptIsAnErrorAndNotTaken) {
    QFile blocker(settings.filePath("Varrick"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the settings folder goes
    blocker.close();
    for (QCheckBox* box : {form->duplicateWarningBox, form->askUnsavedBox}) {
        dialogs.errors.clear();
        QTest::mouseClick(box, Qt::LeftButton);  // through the event dispatch, which shows errors
        ASSERT_EQ(dialogs.errors.size(), 1u) << box->text().toStdString();
        EXPECT_EQ(Big5ToUtf8(dialogs.errors[0].text).rfind("無法寫入檔案 ", 0), 0u);
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    }
}
