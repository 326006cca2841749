// Adding, deleting and loading entries.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "mainwindow/spin_edit.h"
#include "symbology/entry_file.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "text/qt_text.h"
#include "window_fixture.h"

using Strings = std::vector<std::string>;

TEST_F(WindowTest, AddAsksWithTheSystemsTitleAndPrompt) {
    Add("A1");
    ASSERT_EQ(dialogs.queries.size(), 1u);
    EXPECT_EQ(dialogs.queries[0].title, Big5("增加條碼項目"));
    EXPECT_EQ(dialogs.queries[0].prompt, Big5("條碼內容 : ([值];[說明])"));
}

TEST_F(WindowTest, AddRefusesAnEqualEntrySilentlyWithCaseIgnored) {
    Add("ABC");
    Add("abc");
    EXPECT_EQ(Entries(), Strings{"ABC"});
    Add("ABC ");
    EXPECT_EQ(Entries(), (Strings{"ABC", "ABC "}));
    Add("");
    Add("");
    EXPECT_EQ(Entries(), (Strings{"", "ABC", "ABC "}));
    EXPECT_TRUE(dialogs.warnings.empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(WindowTest, AddedEntryJoinsTheSelectionAndIsShown) {
    Add("B2");
    Add("A1");
    Add("c3");
    EXPECT_EQ(Entries(), (Strings{"A1", "B2", "c3"}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(form->CurrentIndex(), 2);
    EXPECT_EQ(Shown(), "+C3");
    // A refused entry changes neither the selection nor the cursor.
    Arrange(0, {1});
    Add("b2");
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(form->CurrentIndex(), 0);
    EXPECT_EQ(Shown(), "A1");
}

TEST_F(WindowTest, CancelledAddAddsNothingButStillRedraws) {
    Add("ABCD");
    form->ImBarCode->Clear();
    dialogs.inputAnswers.push_back(std::nullopt);
    form->btAddClick();
    EXPECT_EQ(Entries(), Strings{"ABCD"});
    EXPECT_EQ(Shown(), "ABCD");
}

TEST_F(WindowTest, DeleteRemovesTheCursorsEntryWhateverIsSelected) {
    struct Case {
        int cursor;
        std::vector<int> selected;
        Strings left;
        std::vector<int> selectedAfter;
        std::string shown;
    };
    const Case cases[] = {
        {2, {1, 2}, {"A", "B"}, {1}, "B"},
        {0, {1, 2}, {"B", "C"}, {0, 1}, "B"},
        {1, {}, {"A", "C"}, {}, "C"},
    };
    for (const Case& c : cases) {
        Load("A\nB\nC\n");
        Arrange(c.cursor, c.selected);
        form->btDeleteClick();
        EXPECT_EQ(Entries(), c.left) << "cursor " << c.cursor;
        EXPECT_EQ(SelectedRows(), c.selectedAfter) << "cursor " << c.cursor;
        EXPECT_EQ(Shown(), c.shown) << "cursor " << c.cursor;
    }
}

TEST_F(WindowTest, DeleteOnAnEmptyListDoesNothing) {
    form->btDeleteClick();
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(WindowTest, DeletingTheOnlyEntryEmptiesTheImage) {
    Add("A1");
    ASSERT_EQ(Shown(), "A1");
    form->btDeleteClick();
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Picture().isNull());
}

TEST_F(WindowTest, LoadReplacesTheListByTheFilesLines) {
    Add("OLD");
    Load("B\r\nC\n\nA\r");
    EXPECT_EQ(Entries(), (Strings{"", "A", "B", "C"}));
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_EQ(form->CurrentIndex(), 0);

    dialogs.warnings.clear();
    Load(std::string("ONE\nTWO\n\0THREE\n", 15));
    EXPECT_EQ(Entries(), (Strings{"ONE", "TWO"}));
    // Where a NUL ended the list is said, not kept silent.
    EXPECT_EQ(dialogs.warnings, (std::vector<FakeDialogs::Box>{{NulEndWarning(3), form->Caption()}}));

    // So is where a description longer than any label prints was cut.
    dialogs.warnings.clear();
    Load("A;" + std::string(kLongestDescription + 1, 'x') + "\nB\n");
    EXPECT_EQ(Entries(), (Strings{"A;" + std::string(kLongestDescription, 'x'), "B"}));
    EXPECT_EQ(dialogs.warnings, (std::vector<FakeDialogs::Box>{{LongDescriptionWarning({1}), form->Caption()}}));

    Load("X\nx\nX\n");
    EXPECT_EQ(Entries(), (Strings{"X", "x", "X"}));
}

TEST_F(WindowTest, LoadedEntriesAreShownDecoded) {
    Load(Big5("條碼;說明") + "\r\n");
    ASSERT_EQ(Entries(), Strings{Big5("條碼;說明")});
    const QModelIndex first = form->moBarCode->model()->index(0, 0);
    EXPECT_EQ(first.data().toString(), QString::fromUtf8("條碼;說明"));
}

TEST_F(WindowTest, LoadShowsTheNewCurrentEntry) {
    Add("OLD");
    ASSERT_EQ(Shown(), "OLD");
    Load("ZZZ\nAAA\n");
    EXPECT_EQ(Shown(), "AAA");
    Load("\n");  // a blank current entry: a white picture
    ASSERT_FALSE(Picture().isNull());
    EXPECT_FALSE(AnyDarkInRows(Picture(), 0, Picture().height() - 1));
    // An empty file replaces nothing: the list and its picture stay, and the user is told.
    Load("");
    EXPECT_EQ(Entries(), Strings{""});
    EXPECT_FALSE(Picture().isNull());
    ASSERT_EQ(dialogs.warnings.size(), 1u);
}

TEST_F(WindowTest, CancelledOrFailedLoadKeepsTheList) {
    Add("KEEP");
    dialogs.openAnswers.push_back(std::nullopt);
    form->bbnOpenClick();
    EXPECT_EQ(Entries(), Strings{"KEEP"});

    dialogs.openAnswers.push_back("/nonexistent/entries.txt");
    EXPECT_THROW(form->bbnOpenClick(), AppError);
    EXPECT_EQ(Entries(), Strings{"KEEP"});
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
}

TEST_F(WindowTest, ALoadThatFailsShowsTheErrorBoxAndKeepsTheList) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const auto write = [&](const std::string& name, const std::string& bytes) {
        QFile file(QFile::decodeName((folder + "/" + name).c_str()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return folder + "/" + name;
    };
    struct Case { std::string path; std::string box; };  // no full stop after a bracket
    const Case cases[] = {
        {folder, Big5("無法讀取檔案 ") + folder + " (Is a directory)"},
        {"/proc/self/mem", Big5("無法讀取檔案 /proc/self/mem (Input/output error)")},
        {folder + "/不存在.txt", Big5("無法開啟檔案 ") + folder + "/" + Big5("不存在") + ".txt (No such file or directory)"},
        {folder + "/😀.txt", Big5("無法開啟檔案 ") + folder + "/?.txt (No such file or directory)"},
        {write("utf8.txt", "A;螺絲\nB;😀\n"), Big5("第2行: 字元 U+1F600 無法以 Big5 表示.")},
        {write("bom.txt", "\xEF\xBB\xBF" "A\n\xA4\xA4\n"), Big5("第2行不是有效的 UTF-8 文字.")},
    };
    Add("KEEP");
    for (const Case& c : cases) {
        dialogs.errors.clear();
        dialogs.openAnswers.push_back(c.path);
        QTest::mouseClick(form->bbnOpen, Qt::LeftButton);
        ASSERT_EQ(dialogs.errors.size(), 1u) << c.path;
        EXPECT_EQ(Big5ToUtf8(dialogs.errors[0].text), Big5ToUtf8(c.box));
        EXPECT_EQ(Entries(), Strings{"KEEP"}) << c.path;
    }
}

TEST_F(WindowTest, AUtf8ListLoadsAsTheSameEntriesAsItsBig5Twin) {
    const std::string utf8 = "B-2;小寫\r\nA-1;螺絲\r\n";
    const Strings expected = {Utf8ToBig5("A-1;螺絲"), Utf8ToBig5("B-2;小寫")};
    Load(utf8);
    EXPECT_EQ(Entries(), expected);
    Load(Utf8ToBig5(utf8));
    EXPECT_EQ(Entries(), expected);
    Load("\xEF\xBB\xBF" + utf8);
    EXPECT_EQ(Entries(), expected);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(WindowTest, EntryFailingItsCheckLeavesTheImageEmptyAndTheWindowUsable) {
    form->SpinEdit3->SetValue(3);
    Add("AB");
    ASSERT_EQ(Shown(), "AB");
    // Through the button, as the user does it: the error reaches the error box.
    dialogs.inputAnswers.push_back("ABCD");
    QTest::mouseClick(form->btAdd, Qt::LeftButton);
    EXPECT_EQ(Entries(), (Strings{"AB", "ABCD"}));  // the entry stays added
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], (FakeDialogs::Box{Big5("第2筆資料過長."), Big5("條碼印製工具(規格:Code39)")}));
    EXPECT_TRUE(Picture().isNull());

    form->SpinEdit3->SetValue(10);
    QTest::mouseClick(form->CheckBox2, Qt::LeftButton);
    EXPECT_EQ(Shown(), "ABCD");
    EXPECT_EQ(dialogs.errors.size(), 1u);
}

TEST_F(WindowTest, BasicEditionRefusalsReachTheErrorBox) {
    Open(Edition::Basic);
    struct Case {
        std::string entry;
        std::string shown;
    };
    const Case cases[] = {
        {"A*B", Big5("第1筆資料含有控制字元[*].")},
        {"AB_C", Big5("第1筆資料含有無效字元[_]") + "\r" + Big5("有效字元:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%")},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(Load(c.entry), AppError);  // loaded, then refused by the redraw
        ASSERT_EQ(Entries(), Strings{c.entry});
        dialogs.errors.clear();
        QTest::mouseClick(form->CheckBox2, Qt::LeftButton);
        ASSERT_EQ(dialogs.errors.size(), 1u) << c.entry;
        EXPECT_EQ(dialogs.errors[0].text, c.shown);
        EXPECT_TRUE(Picture().isNull());
    }
}
