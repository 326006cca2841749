/*
 * Checks how a spin field treats typed text, arrow keys and values set by code. Keys go to the
 * line edit inside the field, and the result is read back both as a number and as text. A typed
 * number may lie outside the range until the field is left or stepped, whereas SetValue limits it
 * at once.
 */
#include "mainwindow/spin_edit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A spin field of 1 to 22 in a shown window, with a second field to move the focus to.
class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 80);
        window.show();
        window.activateWindow();
        // Focus events reach the fields only in an active window, and leaving a field depends on
        // them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }
    void Type(const char* keys) {
        field->findChild<QLineEdit*>()->clear();
        QTest::keyClicks(field->findChild<QLineEdit*>(), keys);
    }
    void LeaveField() {
        other->setFocus();
        QApplication::processEvents();
    }

    // Declared before the fields because it is their parent, and it deletes them.
    QWidget window;
    TSpinEdit* field = new TSpinEdit(1, 22, 10, &window);
    TSpinEdit* other = new TSpinEdit(1, 5, 3, &window);
};

}  // namespace

TEST_F(SpinEditTest, TypedNumberIsReadAsTypedUntilTheFieldIsLeftOrStepped) {
    struct Case {
        const char* typed;
        int read;       // while the focus is in the field
        int afterLeave; // once the field has lost the focus
    };
    // Text that is no whole number, or one too large for an int, reads as the minimum 1 even
    // before the field is left.
    const Case cases[] = {
        {"30", 30, 22}, {"0", 0, 1}, {"-4", -4, 1}, {"15", 15, 15}, {"+7", 7, 7},
        {"", 1, 1},     {"3.5", 1, 1}, {"--", 1, 1}, {"99999999999", 1, 1},
    };
    for (const Case& c : cases) {
        field->setFocus();
        Type(c.typed);
        EXPECT_EQ(field->Value(), c.read) << c.typed;
        LeaveField();
        EXPECT_EQ(field->Value(), c.afterLeave) << c.typed;
        EXPECT_EQ(field->text(), QString::number(c.afterLeave)) << c.typed;
    }
}

TEST_F(SpinEditTest, OnlyDigitsSignsAndTheDecimalSeparatorCanBeTyped) {
    Type("x1a2 ");
    EXPECT_EQ(field->text(), QString("12"));
}

TEST_F(SpinEditTest, SteppingPullsIntoTheRange) {
    struct Case {
        const char* typed;
        Qt::Key key;
        int after;
    };
    // The step is taken from the typed number and then limited: 30 down is 29, so 22, and 0 up is
    // 1, not 2. An empty field counts as 1, so up gives 2.
    const Case cases[] = {
        {"30", Qt::Key_Down, 22}, {"30", Qt::Key_Up, 22}, {"21", Qt::Key_Up, 22}, {"22", Qt::Key_Up, 22},
        {"1", Qt::Key_Down, 1},   {"", Qt::Key_Up, 2},    {"0", Qt::Key_Up, 1},   {"5", Qt::Key_Down, 4},
    };
    for (const Case& c : cases) {
        Type(c.typed);
        QTest::keyClick(field->findChild<QLineEdit*>(), c.key);
        EXPECT_EQ(field->Value(), c.after) << c.typed;
        EXPECT_EQ(field->text(), QString::number(c.after)) << c.typed;
    }
}

TEST_F(SpinEditTest, SetValueKeepsToTheRange) {
    field->SetValue(40);
    EXPECT_EQ(field->Value(), 22);
    field->SetValue(-3);
    EXPECT_EQ(field->Value(), 1);
}
