// 產生序號: a numbered run asked for, shown first and last, and added to the list.
#include <QAction>
#include <QPushButton>

#include "mainwindow/window_fixture.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

using Strings = std::vector<std::string>;

// Start, end and step stay text, as typed in the dialog, so a case can also pass something that is
// no number.
SerialChoice Format(const char* format, const char* start, const char* end, const char* step = "1") {
    SerialChoice choice;
    choice.format = Utf8ToBig5(format);
    choice.start = start;
    choice.end = end;
    choice.step = step;
    return choice;
}

// The end is left empty and the step is 1; byCount makes the count decide where the run stops.
SerialChoice Counted(const char* format, const char* start, const char* count) {
    SerialChoice choice = Format(format, start, "");
    choice.byCount = true;
    choice.count = count;
    return choice;
}

class SerialWindow : public WindowTest {
protected:
    // The user confirms the dialog with this choice, through the button as clicked.
    void Generate(const SerialChoice& choice) {
        // The answer has to be queued before the click, because the dialog is opened and answered
        // while the click is handled.
        dialogs.serialAnswers.push_back(choice);
        QTest::mouseClick(form->btSerial, Qt::LeftButton);
    }
};

}  // namespace

TEST_F(SerialWindow, ARunShowsItsFirstAndLastAndJoinsTheListInItsOrder) {
    Add("LOT-0003;" + Big5("手動"));
    Add("A1");
    // Counts down from 5 by 2, giving 5, 3 and 1. The four # of the format pad these to 0005, 0003
    // and 0001, the two of the description to 05, 03 and 01.
    SerialChoice choice = Format("LOT-####", "5", "1", "-2");
    choice.describe = Big5("箱 ##");
    Generate(choice);
    ASSERT_TRUE(dialogs.errors.empty()) << Big5ToUtf8(dialogs.errors.front().text);
    ASSERT_EQ(dialogs.serialShown.size(), 1u);
    // First and last follow the order of counting, so 0005 comes first here although the list puts
    // it last.
    EXPECT_EQ(Big5ToUtf8(dialogs.serialShown[0].text), "第一個: LOT-0005;箱 05\r最後一個: LOT-0001;箱 01\r共 3 個");
    EXPECT_TRUE(dialogs.serialShown[0].makes);
    // The list is sorted and the run is merged into it. A value already there is neither replaced
    // nor dropped: both LOT-0003 entries stay, each with its own description.
    EXPECT_EQ(Entries(), (Strings{"A1", "LOT-0001;" + Big5("箱 01"), "LOT-0003;" + Big5("手動"),
                                  "LOT-0003;" + Big5("箱 03"), "LOT-0005;" + Big5("箱 05")}));
    // The cursor on the run's first entry in the list, its barcode shown.
    EXPECT_EQ(form->CurrentIndex(), 1);
    EXPECT_EQ(Shown(), "LOT-0001");
    ASSERT_EQ(dialogs.progress.size(), 1u);
    EXPECT_EQ(dialogs.progress[0].reports, (std::vector<std::pair<int, int>>{{3, 3}}));

    // The dialog opens on what was confirmed last; a prefix, width and suffix keep a '#' whole.
    SerialChoice parts = Counted("", "7", "2");
    // By parts, the number is padded to the width and set after the prefix, so 7 and 8 in width 3
    // give N#007 and N#008. The # in the prefix is not taken for a digit place.
    parts.byParts = true;
    parts.prefix = "N#";
    parts.width = 3;
    Generate(parts);
    EXPECT_EQ(dialogs.serialOpenedOn.back(), choice);
    EXPECT_EQ(Entries().front(), "A1");
    EXPECT_EQ(Strings(Entries().end() - 2, Entries().end()), (Strings{"N#007", "N#008"}));
}

TEST_F(SerialWindow, ARefusedRunAddsNothingAndSaysWhyInTheDialogAndTheErrorBox) {
    Add("KEEP");
    struct Case {
        SerialChoice choice;
        Edition edition;
        const char* message;  // UTF-8, as the dialog shows it
    };
    // One bad value refuses the whole run: 9998 and 9999 fit four digits, but 10000 does not, and
    // the first two are not added either. Errors in a value name its place in the run, while
    // errors in the settings name the setting.
    const Case cases[] = {
        {Format("LOT-####", "9998", "10000"), Edition::FullAscii, "第3個序號: 數字 10000 超過序號格式的 4 位數"},
        {Format("LOT-#######", "1", "5"), Edition::FullAscii, "第1個序號: 資料過長"},
        {Format("lot_#", "1", "5"), Edition::Basic,
         "第1個序號: 資料含有無效字元[_]\r有效字元:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
        {Format("#", "5", "1"), Edition::FullAscii, "結束值 1 小於起始值 5"},
        {Format("#", "1", "5", "0"), Edition::FullAscii, "序號的間隔不可為 0"},
        {Format("#", "x", "5"), Edition::FullAscii, "起始值「x」不是整數"},
        {Counted("#", "1", ""), Edition::FullAscii, "個數「」不是整數"},
    };
    // Tracks the edition of the window now open, so that it is reopened only when a case needs the
    // other one. The new window starts without KEEP, which is why it is added again.
    Edition open = Edition::FullAscii;
    for (const Case& c : cases) {
        if (c.edition != open) {
            Open(c.edition);
            Add("KEEP");
            open = c.edition;
        }
        dialogs.errors.clear();
        dialogs.serialShown.clear();
        Generate(c.choice);
        ASSERT_EQ(dialogs.serialShown.size(), 1u) << c.message;
        EXPECT_EQ(Big5ToUtf8(dialogs.serialShown[0].text), c.message);
        EXPECT_FALSE(dialogs.serialShown[0].makes) << c.message;
        ASSERT_EQ(dialogs.errors.size(), 1u) << c.message;
        // The box shows the message as ErrorDisplayText lays it out, while the dialog shows it
        // unchanged, so the expected text goes through the same function.
        EXPECT_EQ(Big5ToUtf8(dialogs.errors[0].text), Big5ToUtf8(ErrorDisplayText(Utf8ToBig5(c.message))));
        EXPECT_EQ(Entries(), Strings{"KEEP"}) << c.message;
        // The list of progress windows is not cleared between cases, so none of the refusals so
        // far may have started one.
        EXPECT_TRUE(dialogs.progress.empty()) << c.message;
    }
}

TEST_F(SerialWindow, AMillionValuesReportTheirProgressAndACancelAddsNone) {
    Add("KEEP");
    // Cancelled at the third report: not one of the run is added.
    dialogs.onProgress = [](int done, int) { return done < 3 * 16384; };
    // A million values from 0 end at 999999, the last number that fits the six digit places.
    Generate(Counted("LOT-######", "0", "1000000"));
    ASSERT_EQ(dialogs.progress.size(), 1u);
    EXPECT_EQ(Big5ToUtf8(dialogs.progress[0].text), "產生序號");
    EXPECT_EQ(dialogs.progress[0].reports,
              (std::vector<std::pair<int, int>>{{16384, 1000000}, {32768, 1000000}, {49152, 1000000}}));
    EXPECT_EQ(Entries(), Strings{"KEEP"});

    // Done: every report within a few thousand entries of the last, the run whole in the list.
    dialogs.onProgress = nullptr;
    Generate(Counted("LOT-######", "0", "1000000"));
    // The cancelled run left the first progress window, so the full run's reports are in the
    // second.
    const auto& reports = dialogs.progress[1].reports;
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(1000000, 1000000));
    // At 16384 entries a report, 61 reports reach 999424 and the last one adds the remaining 576.
    // The limit therefore allows a shorter step at the end.
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LE(reports[i].first - reports[i - 1].first, 16384);
    // The million new entries and KEEP, which sorts before LOT.
    ASSERT_EQ(Entries().size(), 1000001u);
    EXPECT_EQ(Entries().front(), "KEEP");
    EXPECT_EQ(Entries()[1], "LOT-000000");
    EXPECT_EQ(Entries().back(), "LOT-999999");
}

TEST_F(SerialWindow, TheListsContextMenuAndAltNOpenTheSameDialog) {
    // With this policy Qt builds the context menu from the list's own actions, so the action must
    // be among them to appear.
    EXPECT_EQ(form->moBarCode->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_TRUE(form->moBarCode->actions().contains(form->serialAction));
    EXPECT_EQ(form->serialAction->text(), form->btSerial->text());
    dialogs.serialAnswers.push_back(Format("Q#", "1", "2"));
    form->serialAction->trigger();
    EXPECT_EQ(Entries(), (Strings{"Q1", "Q2"}));
    // Cancelled: nothing added, no progress.
    dialogs.serialAnswers.push_back(std::nullopt);
    form->serialAction->trigger();
    EXPECT_EQ(Entries(), (Strings{"Q1", "Q2"}));
    // Still the one window from the confirmed run.
    EXPECT_EQ(dialogs.progress.size(), 1u);
}
