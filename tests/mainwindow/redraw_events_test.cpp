// The events that redraw the on-screen barcode, and the image it draws.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <functional>

#include "mainwindow/spin_edit.h"
#include "ui/dialog_box.h"
#include "window_fixture.h"

namespace {

// The row must be in view, because the click is a real mouse event sent to the viewport at the
// middle of the row's rectangle. The list's own selection handling therefore runs as it does for a
// user, with the modifiers applied.
void ClickRow(TfmBarCode& form, int row, Qt::KeyboardModifiers modifiers = {}) {
    const QRect place = form.moBarCode->visualRect(form.moBarCode->model()->index(row, 0));
    QTest::mouseClick(form.moBarCode->viewport(), Qt::LeftButton, modifiers, place.center());
}

}  // namespace

TEST_F(WindowTest, EveryRedrawEventRepaintsTheCurrentEntry) {
    struct Case {
        const char* event;
        std::function<void(TfmBarCode&)> cause;
        std::string shown;
    };
    // Events that leave the cursor alone must show A1 again. Those that move it show the entry it
    // lands on: B2 below A1, the C3 just added, or B2 once A1 is deleted.
    const Case cases[] = {
        {"click on a row", [](TfmBarCode& f) { ClickRow(f, 1); }, "B2"},
        {"ctrl-click on a row", [](TfmBarCode& f) { ClickRow(f, 1, Qt::ControlModifier); }, "B2"},
        {"down key in the list", [](TfmBarCode& f) { QTest::keyClick(f.moBarCode, Qt::Key_Down); }, "B2"},
        {"typing in the title", [](TfmBarCode& f) { QTest::keyClicks(f.Edit1, "T"); }, "A1"},
        {"clicking CheckBox2", [](TfmBarCode& f) { QTest::mouseClick(f.CheckBox2, Qt::LeftButton); }, "A1"},
        {"clicking CheckBox1", [](TfmBarCode& f) { QTest::mouseClick(f.CheckBox1, Qt::LeftButton); }, "A1"},
        {"resizing the window", [](TfmBarCode& f) { f.resize(f.width() + 40, f.height() + 10); }, "A1"},
        {"adding an entry", [](TfmBarCode& f) { f.btAddClick(); }, "C3"},
        {"deleting an entry", [](TfmBarCode& f) { f.btDeleteClick(); }, "B2"},
    };
    for (const Case& c : cases) {
        Load("A1;x\nB2;y\n");
        form->moBarCode->setFocus();
        ASSERT_EQ(Shown(), "A1");
        // Blanks the picture so that a barcode read afterwards can only come from the event.
        // Without this, the cases expecting A1 would pass on the picture Load left.
        form->ImBarCode->Clear();
        // Only the adding case takes this answer. It is queued for every case and cleared at the
        // end of the round, so that no unused answer is left for the next one.
        dialogs.inputAnswers.push_back("C3");
        c.cause(*form);
        EXPECT_EQ(Shown(), c.shown) << c.event;
        // Matters most for the resize: the new image must have the widget's new size, not the one
        // it had before.
        EXPECT_EQ(Picture().size(), form->ImBarCode->size()) << c.event;
        dialogs.inputAnswers.clear();
    }
}

TEST_F(WindowTest, ProgramsOwnChangesDoNotRedraw) {
    Load("A1\nB2\nC3\n");
    // The picture stays null through the selection and the arranging below unless one of them
    // redraws, which the last check would catch.
    form->ImBarCode->Clear();
    form->SelectAllEntries();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
    Arrange(2, {});
    EXPECT_TRUE(Picture().isNull());
}

TEST_F(WindowTest, CaptionSettingsChangeThePicture) {
    Load("A1;red\n");
    const QImage full = Picture();
    QTest::mouseClick(form->CheckBox2, Qt::LeftButton);  // value left out of the caption
    const QImage noValue = Picture();
    QTest::keyClicks(form->Edit1, "Box");
    const QImage titled = Picture();
    EXPECT_NE(full, noValue);
    EXPECT_NE(noValue, titled);

    // Unticking CheckBox1 drops the caption and disables the title and CheckBox2,
    // which keep their contents and count again once it is ticked.
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(form->GroupBox1->isEnabled());
    EXPECT_FALSE(form->Edit1->isEnabled());
    EXPECT_FALSE(form->CheckBox2->isEnabled());
    // Row 34 lies under the bars, which end at row 32 at 96 pixels per inch, so any dark pixel
    // from there down would be caption.
    EXPECT_FALSE(AnyDarkInRows(Picture(), 34, Picture().height() - 1));
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(form->Edit1->isEnabled());
    EXPECT_EQ(form->Edit1->text(), QString("Box"));
    // Equal to the picture with the title and without the value, so both settings survived being
    // disabled.
    EXPECT_EQ(Picture(), titled);
}

TEST_F(WindowTest, ActivationRedrawsUnlessADialogBoxWasActive) {
    Load("A1\n");
    // The form has to be active first, so that each window shown below takes the activation from
    // it and gives it back.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    QWidget box;
    MarkAsDialogBox(&box);
    QWidget otherForm;
    struct Case {
        QWidget* before;
        bool redraws;
    };
    for (const Case& c : {Case{&box, false}, Case{&otherForm, true}}) {
        c.before->show();
        c.before->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.before));
        // Cleared only once the other window is active, so a barcode seen at the end was drawn on
        // the way back to the form. After the dialog box the picture stays blank and Shown() gives
        // an empty string.
        form->ImBarCode->Clear();
        c.before->hide();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_EQ(Shown(), c.redraws ? "A1" : "") << (c.redraws ? "after a form" : "after a dialog box");
    }
}

TEST_F(WindowTest, ExampleEntryCoversColumns5To98At96) {
    Add("ABC;box 1");
    ASSERT_EQ(Picture().size(), QSize(226, 54));
    for (int y : {5, 32}) {
        // The first dark run is column 5 alone, a bar one pixel wide. With the last dark column at
        // 98, the symbol spans 98 - 5 + 1 = 94 columns, checked on the top and the bottom row of
        // the bars.
        EXPECT_EQ(DarkRuns(Picture(), y).substr(0, 4), "5-5,") << y;
        EXPECT_EQ(LastDarkColumn(Picture(), y), 98) << y;
    }
    EXPECT_FALSE(AnyDarkInRows(Picture(), 0, 4));
    // The bars fill 28 rows from row 5, so 5 + 28 = 33 is the first blank row. Three blank rows
    // part them from the caption, which starts at 36.
    EXPECT_FALSE(AnyDarkInRows(Picture(), 33, 35));
    EXPECT_TRUE(AnyDarkInRows(Picture(), 36, 53));
    EXPECT_EQ(form->FPixelsPerInch, 96);
    EXPECT_EQ(form->FBarHeightPx, 28);
}

class RefereeTest : public WindowTest, public ::testing::WithParamInterface<std::tuple<Edition, int>> {};

TEST_P(RefereeTest, RefereeReadsTheWindowsBarcode) {
    const auto [edition, ppi] = GetParam();
    Open(edition, ppi);
    Add("abc-1;box 1");
    // The basic edition draws lower case as capitals. The full ASCII one draws each small letter
    // as a plus sign and its capital, and the reader returns those pairs undecoded.
    EXPECT_EQ(Shown(), edition == Edition::Basic ? "ABC-1" : "+A+B+C-1");
    Add("A$ 5/+%");
    // These signs belong to the basic character set, and both editions draw them as themselves,
    // not as pairs.
    EXPECT_EQ(Shown(), "A$ 5/+%");
    EXPECT_EQ(form->FPixelsPerInch, ppi);
}

INSTANTIATE_TEST_SUITE_P(EditionsAndResolutions, RefereeTest,
                         ::testing::Combine(::testing::Values(Edition::FullAscii, Edition::Basic),
                                            ::testing::Values(96, 120)));
