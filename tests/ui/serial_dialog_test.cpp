#include "ui/serial_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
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
