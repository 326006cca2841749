// The window's design values, focus order and accelerators.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "mainwindow/spin_edit.h"
#include "window_fixture.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The control that has the keyboard focus, taking a spin field for its inner line.
QWidget* FocusedControl() {
    QWidget* w = QApplication::focusWidget();
    if (w && qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
        return w->parentWidget();
    return w;
}

// Waits for what the event loop will bring; the patience is for a busy machine, not a bound on speed.
bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 30000); }

}  // namespace

TEST_F(WindowTest, DesignValuesOfTheControls) {
    EXPECT_EQ(form->windowTitle(), U("條碼印製工具(規格:Code39)"));
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(form->ImBarCode->size(), QSize(226, 54));
    EXPECT_EQ(form->ScrollBox1->height(), 58);
    EXPECT_EQ(form->Panel2->width(), 261);
    EXPECT_EQ(form->moBarCode->toolTip(), U("格式:[值][;][說明]"));
    EXPECT_EQ(form->moBarCode->selectionMode(), QAbstractItemView::ExtendedSelection);

    struct Spin { TSpinEdit* field; QLabel* label; const char* caption; const char* hint; int min, max, value; };
    const Spin spins[] = {
        {form->SpinEdit3, form->Label2, "條碼字數", "條碼最多字元數", 1, 22, 10},
        {form->SpinEdit1, form->Label3, "條碼線寬", "細線寬度(Pixels)", 2, 5, 3},
        {form->SpinEdit2, form->Label4, "條碼長度", "條碼長度(Pixels)", 76, 150, 76},
    };
    for (const Spin& s : spins) {
        EXPECT_EQ(s.label->text(), U(s.caption));
        EXPECT_EQ(s.field->toolTip(), U(s.hint));
        EXPECT_EQ(s.field->MinValue(), s.min) << s.caption;
        EXPECT_EQ(s.field->MaxValue(), s.max) << s.caption;
        EXPECT_EQ(s.field->Value(), s.value) << s.caption;
        // Beside its label, below the one before.
        EXPECT_EQ(s.field->y(), s.label->y()) << s.caption;
    }
    EXPECT_LT(form->SpinEdit3->y(), form->SpinEdit1->y());
    EXPECT_LT(form->SpinEdit1->y(), form->SpinEdit2->y());

    EXPECT_EQ(form->CheckBox1->text(), U("要印條碼說明"));
    EXPECT_EQ(form->CheckBox2->text(), U("印出條碼值內容"));
    EXPECT_EQ(form->Label1->text(), U("印出條碼抬頭"));
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_TRUE(form->CheckBox2->isChecked());
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(form->FFontSize, 8);
    EXPECT_EQ(form->FNarrowWidth, 3);
    EXPECT_EQ(form->FWideWidth, 9);
    EXPECT_EQ(form->FBarHeight, 76);

    struct Button { QPushButton* button; const char* caption; int column; int row; };
    const Button buttons[] = {
        {form->btAdd, "&A 新增條碼", 0, 0},        {form->btDelete, "&D 刪除條碼", 0, 1},
        {form->bbnOpen, "&O 載入文字檔", 0, 2},     {form->btSerial, "&N 產生序號...", 0, 3},
        {form->bnnPrinterSetup, "&S 印表機設定", 1, 0},
        {form->bbnPrinter, "&P 全部預覽...", 1, 1}, {form->Button1, "&M 選擇預覽...", 1, 2},
        {form->bbnExit, "&X 離開", 1, 3},
    };
    const int pitch = form->btDelete->y() - form->btAdd->y();
    EXPECT_GE(pitch, 25);  // rows do not overlap
    for (const Button& b : buttons) {
        EXPECT_EQ(b.button->text(), U(b.caption));
        EXPECT_EQ(b.button->size(), QSize(115, 25)) << b.caption;
        EXPECT_EQ(b.button->x(), b.column == 0 ? form->btAdd->x() : form->bnnPrinterSetup->x()) << b.caption;
        EXPECT_EQ(b.button->y(), form->btAdd->y() + b.row * pitch) << b.caption;
        EXPECT_GT(b.button->y(), form->GroupBox1->geometry().bottom()) << b.caption;
        EXPECT_LE(b.button->geometry().bottom(), form->Panel2->height()) << b.caption;
    }
    EXPECT_LT(form->btAdd->x(), form->bnnPrinterSetup->x());
    EXPECT_LT(form->btAdd->y(), form->btDelete->y());
    EXPECT_LT(form->Button1->y(), form->bbnExit->y());

    // The label stock's bar lies under both panels, on the grid until a product is chosen.
    EXPECT_EQ(form->stockCaption->text(), U("標籤紙:"));
    EXPECT_EQ(form->stockShown->text(), U("依條碼大小"));
    EXPECT_EQ(form->btStock->text(), U("&L 選擇標籤紙..."));
    EXPECT_EQ(form->btStock->size(), QSize(115, 25));
    EXPECT_GE(form->stockBar->y(), form->Panel2->geometry().bottom());
    EXPECT_GE(form->stockBar->y(), form->Panel4->geometry().bottom());
    EXPECT_EQ(form->stockBar->width(), form->width());
}

TEST_F(WindowTest, TabWalksTheFocusOrder) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->bbnExit->setFocus();
    const std::vector<QWidget*> order = {form->bbnExit,   form->bbnPrinter, form->bbnOpen,   form->bnnPrinterSetup,
                                         form->btAdd,     form->btDelete,   form->Button1,   form->SpinEdit1,
                                         form->SpinEdit2, form->SpinEdit3,  form->CheckBox1, form->Edit1,
                                         form->CheckBox2, form->checkCharacterBox, form->btStock, form->btSaveList,
                                         form->duplicateWarningBox, form->askUnsavedBox, form->btSerial, form->moBarCode,
                                         form->bbnExit};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(FocusedControl(), order[i]) << "step " << i;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(WindowTest, AcceleratorsPressTheirButtons) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Add("A1");

    // Alt+A with a number typed into SpinEdit3: the focus stays in the field, so the
    // number is still read as typed when the button's handler runs.
    form->SpinEdit3->setFocus();
    form->SpinEdit3->selectAll();
    QTest::keyClicks(FocusedControl(), "30");
    dialogs.inputAnswers.push_back(std::nullopt);
    QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return dialogs.queries.size() == 2; }));
    EXPECT_EQ(FocusedControl(), form->SpinEdit3);
    EXPECT_EQ(form->SpinEdit3->Value(), 30);

    QTest::keyClick(form.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return Entries().empty(); }));

    dialogs.openAnswers.push_back(std::nullopt);
    QTest::keyClick(form.get(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return dialogs.openDialogs == 1; }));

    dialogs.stockAnswers.push_back(std::nullopt);
    QTest::keyClick(form.get(), Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return dialogs.stockOpenedOn.size() == 1; }));

    dialogs.serialAnswers.push_back(std::nullopt);
    QTest::keyClick(form.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return dialogs.serialOpenedOn.size() == 1; }));

    QTest::keyClick(form.get(), Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return !form->isVisible(); }));
}
