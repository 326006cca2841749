#include "ui/serial_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "text/big5.h"
#include "text/qt_text.h"

namespace {

// Says what it was given, and refuses a start of 0, as the window's preview would refuse some run.
SerialShown Echo(const SerialChoice& c) {
    const std::string pattern = c.byParts ? c.prefix + "|" + std::to_string(c.width) + "|" + c.suffix : c.format;
    return {pattern + " " + c.start + (c.byCount ? " count " + c.count : " to " + c.end) + " by " + c.step + " " +
                c.describe,
            c.start != "0"};
}

}  // namespace

TEST(SerialDialog, ShowsWhatThePreviewSaysAsFieldsChangeAndAnswersWhatIsTyped) {
    SerialChoice initial;
    initial.describe = Big5("箱 #");
    SerialDialog dialog(initial, Echo, nullptr);
    EXPECT_EQ(dialog.Chosen(), initial);
    EXPECT_EQ(ToBig5(dialog.shown->text()), "LOT-#### 1 to 100 by 1 " + Big5("箱 #"));
    EXPECT_TRUE(dialog.byFormat->isChecked());
    EXPECT_FALSE(dialog.prefix->isEnabled());
    EXPECT_FALSE(dialog.count->isEnabled());

    dialog.start->setText("0");
    EXPECT_FALSE(dialog.ok->isEnabled());
    dialog.start->setText("3");
    EXPECT_TRUE(dialog.ok->isEnabled());

    dialog.byParts->setChecked(true);
    EXPECT_FALSE(dialog.byFormat->isChecked());  // each pair is a choice of its own
    EXPECT_TRUE(dialog.byEnd->isChecked());
    dialog.prefix->setText("N#");
    dialog.width->setValue(6);
    dialog.byCount->setChecked(true);
    dialog.count->setText("12");
    dialog.step->setText("-2");
    EXPECT_TRUE(dialog.byParts->isChecked());
    EXPECT_FALSE(dialog.format->isEnabled());
    EXPECT_FALSE(dialog.end->isEnabled());
    EXPECT_EQ(ToBig5(dialog.shown->text()), "N#|6| 3 count 12 by -2 " + Big5("箱 #"));

    const SerialChoice chosen = dialog.Chosen();
    EXPECT_TRUE(chosen.byParts);
    EXPECT_TRUE(chosen.byCount);
    EXPECT_EQ(chosen.prefix, "N#");
    EXPECT_EQ(chosen.width, 6);
    EXPECT_EQ(chosen.count, "12");
    EXPECT_EQ(chosen.step, "-2");
}

// A choice's key checks it and goes on into its field, so that what is typed next lands
// there; the fields' own labels lead to theirs.
TEST(SerialDialog, EachKeyLeadsIntoItsFieldForWhatIsTypedNext) {
    SerialChoice initial;
    initial.format = initial.prefix = initial.end = initial.count = "";
    SerialDialog dialog(initial, Echo, nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    struct Case {
        Qt::Key key;
        QWidget* field;
        const char* typed;
    };
    const Case cases[] = {
        // The parts' fields while the parts are chosen: the format's choice turns them off.
        {Qt::Key_R, dialog.prefix, "P-"}, {Qt::Key_W, dialog.width, ""},  {Qt::Key_S, dialog.suffix, "-X"},
        {Qt::Key_F, dialog.format, "A##"}, {Qt::Key_C, dialog.count, "12"}, {Qt::Key_E, dialog.end, "40"},
        {Qt::Key_T, dialog.start, "7"},
    };
    for (const Case& c : cases) {
        QTest::keyClick(&dialog, c.key, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.field->hasFocus(); })) << char(c.key);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
    }
    const SerialChoice chosen = dialog.Chosen();
    EXPECT_EQ(chosen.prefix, "P-");
    EXPECT_EQ(chosen.suffix, "-X");
    EXPECT_EQ(chosen.format, "A##");
    EXPECT_EQ(chosen.count, "12");
    EXPECT_EQ(chosen.end, "40");
    EXPECT_FALSE(chosen.byCount) << "Alt+E chose the end last";
    EXPECT_FALSE(chosen.byParts) << "Alt+F chose the format after the parts";
    EXPECT_EQ(chosen.start.substr(chosen.start.size() - 1), "7");
}
