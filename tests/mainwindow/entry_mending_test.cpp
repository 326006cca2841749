// Mending an entry, the Delete key, and the marks of entries the preview would refuse.
#include <gtest/gtest.h>

#include <QIcon>
#include <QLabel>
#include <QStatusBar>

#include <functional>

#include "mainwindow/spin_edit.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "text/qt_text.h"
#include "window_fixture.h"

using Strings = std::vector<std::string>;

namespace {

// Ways the user asks for the current entry to be mended.
void PressF2(EntryListView* list) { QTest::keyClick(list, Qt::Key_F2); }
void PressEnter(EntryListView* list) { QTest::keyClick(list, Qt::Key_Return); }
void DoubleClickCurrent(EntryListView* list) {
    const QRect place = list->visualRect(list->currentIndex());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

}  // namespace

TEST_F(WindowTest, F2EnterAndDoubleClickMendTheCurrentEntryInAddsDialog) {
    const struct {
        const char* how;
        std::function<void(EntryListView*)> ask;
    } ways[] = {{"F2", PressF2}, {"Enter", PressEnter}, {"double-click", DoubleClickCurrent}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        Load("B1;box\nC2\nD3\n");
        ASSERT_FALSE(form->HasUnsavedEntries());
        Arrange(1, {1});
        dialogs.queries.clear();
        dialogs.inputAnswers.push_back(std::string("Z9;moved"));
        way.ask(form->moBarCode);
        ASSERT_EQ(dialogs.queries.size(), 1u);
        EXPECT_EQ(dialogs.queries[0].title, Big5("增加條碼項目"));
        EXPECT_EQ(dialogs.queries[0].prompt, Big5("條碼內容 : ([值];[說明])"));
        EXPECT_EQ(dialogs.queries[0].value, "C2");
        // The mended entry takes its sorted place, is the one selected and shown, and is unsaved.
        EXPECT_EQ(Entries(), (Strings{"B1;box", "D3", "Z9;moved"}));
        EXPECT_EQ(form->CurrentIndex(), 2);
        EXPECT_EQ(SelectedRows(), std::vector<int>{2});
        EXPECT_EQ(Shown(), "Z9");
        EXPECT_TRUE(form->HasUnsavedEntries());
    }
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(WindowTest, AMendCancelledUnchangedOrEqualToAnotherEntryChangesNothing) {
    Load("A1\nB2\nC3\n");
    const struct {
        const char* how;
        std::optional<std::string> answer;
        Strings after;
    } cases[] = {
        {"cancelled", std::nullopt, {"A1", "B2", "C3"}},
        {"unchanged", std::string("B2"), {"A1", "B2", "C3"}},
        {"another entry's value", std::string("c3"), {"A1", "B2", "C3"}},
        {"only its case", std::string("b2"), {"A1", "b2", "C3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Arrange(1, {1});
        dialogs.inputAnswers.push_back(c.answer);
        QTest::keyClick(form->moBarCode, Qt::Key_F2);
        EXPECT_EQ(Entries(), c.after);
    }
    // An empty list has nothing to mend and asks nothing.
    Load("X\n");
    QTest::keyClick(form->moBarCode, Qt::Key_Delete);
    ASSERT_TRUE(Entries().empty());
    dialogs.queries.clear();
    QTest::keyClick(form->moBarCode, Qt::Key_F2);
    EXPECT_TRUE(dialogs.queries.empty());
}

TEST_F(WindowTest, DeleteKeyDeletesTheCurrentEntryOnlyAsTheButtonDoes) {
    Load("A1\nB2\nC3\nD4\n");
    Arrange(1, {0, 1, 2});
    QTest::keyClick(form->moBarCode, Qt::Key_Delete);
    EXPECT_EQ(Entries(), (Strings{"A1", "C3", "D4"}));
    EXPECT_EQ(form->CurrentIndex(), 1);
    EXPECT_EQ(Shown(), "C3");
    EXPECT_TRUE(form->HasUnsavedEntries());
    // With a modifier the key is the list's own, and deletes nothing.
    QTest::keyClick(form->moBarCode, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Entries().size(), 3u);
}

namespace {
const QAbstractItemModel& ListModel(const TfmBarCode& form) { return *form.moBarCode->model(); }
bool Marked(const TfmBarCode& form, int row) {
    return !ListModel(form).index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull();
}
std::string Tip(const TfmBarCode& form, int row) {
    return ToBig5(ListModel(form).index(row, 0).data(Qt::ToolTipRole).toString());
}
std::vector<int> MarkedRows(const TfmBarCode& form) {
    std::vector<int> rows;
    for (int row = 0; row < ListModel(form).rowCount(); ++row)
        if (Marked(form, row)) rows.push_back(row);
    return rows;
}
}  // namespace

TEST_F(WindowTest, EntriesThePreviewWouldRefuseAreMarkedWithItsMessageAndCounted) {
    // Third: Big5 characters full ASCII cannot carry; seventh: longer than 條碼字數 10.
    Load(Big5("A1\nA2\nA3中\nA4\nA5\nA6\nA7TOOLONGXX\nA8;說明\n"));
    EXPECT_EQ(MarkedRows(*form), (std::vector<int>{2, 6}));
    EXPECT_EQ(Tip(*form, 2), Big5("第3筆資料含有條碼無法表示的字元「中」"));
    EXPECT_EQ(Tip(*form, 6), Big5("第7筆資料過長"));
    EXPECT_EQ(Tip(*form, 0), "");
    EXPECT_TRUE(form->unprintableShown->isVisible());
    EXPECT_EQ(ToBig5(form->unprintableShown->text()), Big5("2 筆無法印製（第 3、7 筆）"));

    // Typed: marked at once, and the places after it move on. (The redraw of a new current
    // entry that is too long refuses it, as before; one the bars cannot carry draws without it.)
    EXPECT_THROW(Add("A0TOOLONGXX"), AppError);
    Add(Big5("中文"));
    EXPECT_EQ(MarkedRows(*form), (std::vector<int>{0, 3, 7, 9}));
    EXPECT_EQ(ToBig5(form->unprintableShown->text()), Big5("4 筆無法印製（第 1、4、8、10 筆）"));

    // 條碼字數 is read as it changes.
    form->SpinEdit3->SetValue(11);
    EXPECT_EQ(MarkedRows(*form), (std::vector<int>{3, 9}));
    form->SpinEdit3->SetValue(10);
    EXPECT_EQ(MarkedRows(*form), (std::vector<int>{0, 3, 7, 9}));

    // Mended or deleted, a refused entry is no longer counted.
    Arrange(3, {3});
    dialogs.inputAnswers.push_back(std::string("A3"));
    form->MendEntryClick();
    EXPECT_EQ(Entries()[3], "A3");
    EXPECT_EQ(MarkedRows(*form), (std::vector<int>{0, 7, 9}));
    for (const int row : {9, 7}) {
        Arrange(row, {row});
        form->btDeleteClick();
    }
    EXPECT_EQ(MarkedRows(*form), (std::vector<int>{0}));
    EXPECT_EQ(ToBig5(form->unprintableShown->text()), Big5("1 筆無法印製（第 1 筆）"));
    Arrange(0, {0});
    form->btDeleteClick();
    EXPECT_TRUE(MarkedRows(*form).empty());
    EXPECT_FALSE(form->unprintableShown->isVisible());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(WindowTest, TheBasicEditionMarksWhatItsOwnChecksRefuse) {
    Open(Edition::Basic);
    Load("A1\nB*2\nc3\n");
    EXPECT_EQ(MarkedRows(*form), std::vector<int>{1});
    EXPECT_EQ(Tip(*form, 1), Big5("第2筆資料含有控制字元[*]"));
    EXPECT_EQ(ToBig5(form->unprintableShown->text()), Big5("1 筆無法印製（第 2 筆）"));
}
