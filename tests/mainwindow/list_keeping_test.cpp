// Nothing typed is lost: 儲存清單, the question before a load or leaving would lose unsaved
// entries, and files that must not replace the list (empty, binary).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>

#include "support/file_size_limit.h"
#include "text/big5.h"
#include "window_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class ListKeepingTest : public WindowTest {
protected:
    std::string Path(const char* name) const { return QFile::encodeName(folder.filePath(QString::fromUtf8(name))).toStdString(); }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Answer(UnsavedChoice choice, bool askAgain = true) { dialogs.unsavedAnswers.push_back({choice, askAgain}); }
    void SaveAs(const std::string& path, bool utf8 = false) { dialogs.listSaveAnswers.push_back(ListSaveChoice{path, utf8}); }
    std::string Status() const { return form->statusLine->currentMessage().toStdString(); }

    QTemporaryDir folder;
};

const std::string kQuestion = "有 2 筆變更尚未儲存，要先儲存嗎？";

}  // namespace

TEST_F(ListKeepingTest, ALoadThatWouldReplaceTypedEntriesAsksFirst) {
    struct Case {
        const char* what;
        UnsavedChoice choice;
        bool saveDialogAnswered;
        Strings after;
        bool saved;
    };
    const Case cases[] = {
        {"cancel keeps the list", UnsavedChoice::Cancel, false, {"A1;" + Big5("螺絲"), "B2"}, false},
        {"discard loads", UnsavedChoice::Discard, false, {"NEW"}, false},
        {"save writes the list, then loads", UnsavedChoice::Save, true, {"NEW"}, true},
        {"a cancelled save keeps the list", UnsavedChoice::Save, false, {"A1;" + Big5("螺絲"), "B2"}, false},
    };
    for (const Case& c : cases) {
        Open(Edition::FullAscii);
        Add("B2");
        Add("A1;" + Big5("螺絲"));
        ASSERT_TRUE(form->HasUnsavedEntries());
        const std::string saved = Path((std::string(c.what) + ".txt").c_str());
        Answer(c.choice);
        if (c.choice == UnsavedChoice::Save) dialogs.listSaveAnswers.push_back(c.saveDialogAnswered ? std::optional(ListSaveChoice{saved, false}) : std::nullopt);
        LoadAnswering("NEW\n");
        ASSERT_EQ(dialogs.unsavedQuestions.size(), 1u) << c.what;
        EXPECT_EQ(Big5ToUtf8(dialogs.unsavedQuestions[0].text), kQuestion) << c.what;
        EXPECT_EQ(dialogs.unsavedQuestions[0].title, form->Caption()) << c.what;
        EXPECT_EQ(Entries(), c.after) << c.what;
        EXPECT_EQ(Contents(saved), c.saved ? "A1;" + Big5("螺絲") + "\r\nB2\r\n" : "") << c.what;
        EXPECT_TRUE(dialogs.unsavedAnswers.empty() && dialogs.listSaveAnswers.empty()) << c.what;
    }
}

TEST_F(ListKeepingTest, OnlyAListWithUnsavedChangesIsAskedFor) {
    Load("A1\nB2\n");
    EXPECT_FALSE(form->HasUnsavedEntries());  // as loaded
    Load("C3\n");
    form->btDeleteClick();  // deleting is a change
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(form->HasUnsavedEntries());  // but an empty list has nothing to lose
    Add("D4");
    EXPECT_TRUE(form->HasUnsavedEntries());
    SaveAs(Path("saved.txt"));
    form->btSaveListClick();
    EXPECT_FALSE(form->HasUnsavedEntries());  // saved
    LoadAnswering("E5\n");
    EXPECT_EQ(Entries(), Strings{"E5"});
    EXPECT_TRUE(dialogs.unsavedQuestions.empty());
}

// The question counts what would be lost, not the list: a long list loaded and touched
// three times has three changes.
TEST_F(ListKeepingTest, TheQuestionCountsTheChangesSinceTheListWasLoadedOrSaved) {
    Load("A1\nB2\nC3\nD4\nE5\n");
    Add("F6");
    Arrange(0, {0});
    dialogs.inputAnswers.push_back(std::string("A0"));
    form->MendEntryClick();
    Arrange(1, {1});
    form->btDeleteClick();
    ASSERT_EQ(Entries().size(), 5u);
    Answer(UnsavedChoice::Cancel);
    LoadAnswering("NEW\n");
    ASSERT_EQ(dialogs.unsavedQuestions.size(), 1u);
    EXPECT_EQ(Big5ToUtf8(dialogs.unsavedQuestions[0].text), "有 3 筆變更尚未儲存，要先儲存嗎？");

    // Saved, the count starts again.
    SaveAs(Path("counted.txt"));
    form->btSaveListClick();
    Add("G7");
    Answer(UnsavedChoice::Cancel);
    LoadAnswering("NEW\n");
    ASSERT_EQ(dialogs.unsavedQuestions.size(), 2u);
    EXPECT_EQ(Big5ToUtf8(dialogs.unsavedQuestions[1].text), "有 1 筆變更尚未儲存，要先儲存嗎？");
}

TEST_F(ListKeepingTest, LeavingAsksAsLoadingDoes) {
    Add("A1");
    Add("B2");
    // 離開 and the window's frame close alike.
    Answer(UnsavedChoice::Cancel);
    QTest::mouseClick(form->bbnExit, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    Answer(UnsavedChoice::Cancel);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(dialogs.unsavedQuestions.size(), 2u);

    SaveAs(Path("left.txt"), true);
    Answer(UnsavedChoice::Save);
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Contents(Path("left.txt")), "A1\r\nB2\r\n");

    Open(Edition::FullAscii);
    Add("A1");
    Answer(UnsavedChoice::Discard);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(ListKeepingTest, TheQuestionCanBeTurnedOffAndOnAndIsKept) {
    EXPECT_TRUE(form->askUnsavedBox->isChecked());
    Add("A1");
    Add("B2");
    // "不再詢問" with the answer: this time as answered, then never again.
    Answer(UnsavedChoice::Discard, false);
    LoadAnswering("C3\n");
    EXPECT_EQ(Entries(), Strings{"C3"});
    EXPECT_FALSE(form->askUnsavedBox->isChecked());
    Add("D4");
    LoadAnswering("E5\n");
    EXPECT_EQ(Entries(), Strings{"E5"});
    EXPECT_EQ(dialogs.unsavedQuestions.size(), 1u);

    Open(Edition::Basic);  // kept for the next window: the classic way, no question
    EXPECT_FALSE(form->askUnsavedBox->isChecked());
    Add("F6");
    EXPECT_TRUE(form->close());

    Open(Edition::FullAscii);
    QTest::mouseClick(form->askUnsavedBox, Qt::LeftButton);  // on again
    Add("G7");
    Answer(UnsavedChoice::Cancel);
    EXPECT_FALSE(form->close());
    Open(Edition::FullAscii);
    EXPECT_TRUE(form->askUnsavedBox->isChecked());
}

TEST_F(ListKeepingTest, SavedListsLoadBackAsTheSameEntries) {
    const Strings typed{"", "a-1;" + Big5("小寫"), "B 2;x;y", "Z$%"};
    for (const std::string& t : typed) Add(t);
    const Strings list = Entries();
    for (const bool utf8 : {false, true}) {
        const std::string path = Path(utf8 ? "utf8.txt" : "big5.txt");
        SaveAs(path, utf8);
        QTest::mouseClick(form->btSaveList, Qt::LeftButton);
        ASSERT_TRUE(dialogs.errors.empty()) << Big5ToUtf8(dialogs.errors[0].text);
        EXPECT_EQ(Status(), "已將 4 筆存到 " + path);
        const std::string bytes = Contents(path);
        EXPECT_EQ(bytes.find(utf8 ? "小寫" : Big5("小寫")) != std::string::npos, true) << utf8;
        Open(Edition::FullAscii);
        dialogs.openAnswers.push_back(path);
        form->bbnOpenClick();
        EXPECT_EQ(Entries(), list) << utf8;
        for (const std::string& t : typed) Add(t);  // the same list, typed again: unsaved
    }
    EXPECT_EQ(Contents(Path("utf8.txt")), "\r\na-1;小寫\r\nB 2;x;y\r\nZ$%\r\n");
}

TEST_F(ListKeepingTest, ASaveThatFailsIsAnErrorAndTheListStaysUnsaved) {
    Add("A1");
    Add("B2");
    const std::string kept = Path("kept.txt");
    { std::ofstream(kept, std::ios::binary) << "OLD\r\n"; }
    struct Case {
        const char* what;
        std::string path;
        std::string error;  // how the error box begins
        std::size_t fileLimit;
    };
    const Case cases[] = {
        {"a missing folder", Path("no/such.txt"), "無法寫入檔案 " + Path("no/such.txt") + " (", 0},
        {"a full disk", kept, "無法寫入檔案 " + kept + " (", 4},
    };
    for (const Case& c : cases) {
        dialogs.errors.clear();
        SaveAs(c.path);
        {
            std::optional<FileSizeLimit> limit;
            if (c.fileLimit) limit.emplace(c.fileLimit);
            QTest::mouseClick(form->btSaveList, Qt::LeftButton);
        }
        ASSERT_EQ(dialogs.errors.size(), 1u) << c.what;
        EXPECT_EQ(Big5ToUtf8(dialogs.errors[0].text).rfind(c.error, 0), 0u) << Big5ToUtf8(dialogs.errors[0].text);
        EXPECT_TRUE(form->HasUnsavedEntries()) << c.what;
    }
    EXPECT_EQ(Contents(kept), "OLD\r\n");  // the earlier file as it was

    // An entry that a line cannot hold is refused before anything is written.
    Add("C3\nD4");
    SaveAs(kept);
    QTest::mouseClick(form->btSaveList, Qt::LeftButton);
    ASSERT_EQ(dialogs.errors.size(), 2u);
    EXPECT_EQ(Big5ToUtf8(dialogs.errors[1].text), "第3筆含有換行或 NUL 字元，存成一行就會變成別的項目.");
    EXPECT_EQ(Contents(kept), "OLD\r\n");

    // A leave that cannot save stays open.
    SaveAs(Path("no/such.txt"));
    Answer(UnsavedChoice::Save);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(dialogs.errors.size(), 3u);
}

TEST_F(ListKeepingTest, AnEmptyOrBinaryFileKeepsTheListAndSaysWhy) {
    Add("A1");
    Add("B2");
    struct Case {
        const char* what;
        std::string bytes;
        const char* warning;  // else an error
    };
    const Case cases[] = {
        {"an empty file", "", "是空的，沒有任何項目；清單維持原樣"},
        {"a NUL first", std::string("\0A1\n", 4), "一開頭就有 NUL 字元，沒有任何項目；清單維持原樣"},
        {"an executable", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\x02\0", 12), nullptr},
    };
    for (const Case& c : cases) {
        dialogs.warnings.clear();
        dialogs.errors.clear();
        const std::string path = Path(c.what);
        { std::ofstream(path, std::ios::binary) << c.bytes; }
        dialogs.openAnswers.push_back(path);
        QTest::mouseClick(form->bbnOpen, Qt::LeftButton);
        EXPECT_EQ(Entries(), (Strings{"A1", "B2"})) << c.what;
        EXPECT_TRUE(form->HasUnsavedEntries()) << c.what;
        EXPECT_TRUE(dialogs.unsavedQuestions.empty()) << c.what;  // nothing would be replaced
        if (c.warning) {
            ASSERT_EQ(dialogs.warnings.size(), 1u) << c.what;
            EXPECT_TRUE(dialogs.errors.empty()) << c.what;
            EXPECT_EQ(Big5ToUtf8(dialogs.warnings[0].text), "檔案 " + path + " " + c.warning);
        } else {
            ASSERT_EQ(dialogs.errors.size(), 1u) << c.what;
            EXPECT_EQ(Big5ToUtf8(dialogs.errors[0].text), "無法載入檔案 " + path + " (不是 Big5 或 UTF-8 的文字檔)");
        }
    }
    // Saving an empty list would leave a file that loads as nothing: it is refused as printing is.
    Open(Edition::FullAscii);
    form->btSaveListClick();
    EXPECT_EQ(dialogs.warnings, (std::vector<FakeDialogs::Box>{{Big5("沒有資料"), form->Caption()}}));
}
