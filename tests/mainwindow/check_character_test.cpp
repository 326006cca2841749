// The window's check character: the on-screen barcode carries it, the caption can show it,
// and both choices are kept for the next window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>

#include "mainwindow/window_fixture.h"
#include "text/big5.h"

TEST_F(WindowTest, TheCheckCharacterIsDrawnShownAndKept) {
    EXPECT_FALSE(form->checkCharacterBox->isChecked());
    EXPECT_FALSE(form->checkInCaptionBox->isEnabled());
    Add("CODE39;box");
    EXPECT_EQ(Shown(), "CODE39");

    form->checkCharacterBox->click();
    EXPECT_EQ(Shown(), "CODE39W");
    EXPECT_TRUE(form->checkInCaptionBox->isEnabled());
    form->checkInCaptionBox->click();
    EXPECT_TRUE(form->CheckInCaption());

    Open(Edition::Basic);
    EXPECT_TRUE(form->checkCharacterBox->isChecked());
    EXPECT_TRUE(form->checkInCaptionBox->isChecked());
    EXPECT_TRUE(form->checkInCaptionBox->isEnabled());
    Add("a+b");
    EXPECT_EQ(Shown(), "A+BJ");

    // Off again, the caption's box goes with it, though its choice is kept for next time.
    form->checkCharacterBox->click();
    EXPECT_EQ(Shown(), "A+B");
    EXPECT_FALSE(form->CheckInCaption());
    EXPECT_FALSE(form->checkInCaptionBox->isEnabled());
}

TEST_F(WindowTest, AltKTurnsTheCheckCharacterOn) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Add("CODE39");
    QTest::keyClick(form.get(), Qt::Key_K, Qt::AltModifier);
    // A mnemonic clicks its box once the click's animation is over: patience for a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->checkCharacterBox->isChecked(); }, 30000));
    EXPECT_EQ(Shown(), "CODE39W");
}

TEST_F(WindowTest, ACheckCharacterChoiceThatCannotBeKeptIsAnErrorAndNotTaken) {
    QFile blocker(settings.filePath("Varrick"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the settings folder goes
    blocker.close();
    Add("CODE39");
    QTest::mouseClick(form->checkCharacterBox, Qt::LeftButton);  // through the event dispatch, which shows errors
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(Big5ToUtf8(dialogs.errors[0].text).rfind("無法寫入檔案 ", 0), 0u);
    EXPECT_FALSE(form->checkCharacterBox->isChecked());
    EXPECT_EQ(Shown(), "CODE39");
}
