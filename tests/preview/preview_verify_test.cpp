// "驗證" in the preview: failing labels outlined on screen, the tally in the status line,
// paging from one failure to the next, and a question before printing them.
#include "preview/preview_verify.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QLabel>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>

#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "layout/label_pages.h"
#include "layout/stock_pages.h"
#include "preview/fm_preview.h"
#include "preview/printer_client.h"
#include "printing/printer.h"
#include "support/fake_dialogs.h"
#include "support/modal_preview.h"
#include "support/page_fixture.h"
#include "support/stock_table.h"
#include "support/pdf_pages.h"
#include "support/thread_start_failure.h"
#include "text/big5.h"
#include "ui/application.h"
#include "verify/label_verify.h"
#include "printing/stock_paper.h"

namespace {

constexpr int kDpi = 300;

struct Placed {
    int page;
    std::string value;
    GridPlace place;
};

// The barcodes on each page of a PDF, page by page.
std::vector<std::vector<std::string>> PdfBarcodes(const std::string& pdf) { return PdfPageBarcodes(pdf, 200); }

// Values of Chinese characters alone draw start and stop only: nothing to read.
const std::string kUnreadable = Big5("中文");

class PreviewVerifyTest : public testing::Test {
protected:
    void SetUp() override {
        auto printer = NewPdfPrinter(QPageSize(QPageSize::A4));
        printer->setResolution(kDpi);
        CurrentPrinter::Replace(std::move(printer));
    }
    void TearDown() override { CurrentPrinter::Replace(nullptr); }

    // Labels at their grid places on the default grid, page by page.
    std::unique_ptr<TFmPreview> Document(const std::vector<Placed>& labels) {
        auto preview = std::make_unique<TFmPreview>(nullptr, CurrentPrinter::Geometry(), dialogs);
        preview->sd_FontSize(9);
        int page = 1;
        for (const Placed& label : labels) {
            for (; page < label.page; ++page) preview->Newpage();
            DrawLabel(*preview, label.value + ";" + Big5("品名"), 600 * label.place.column + 50,
                      156 * label.place.row + 50, LabelSettings{}, label.place);
        }
        return preview;
    }

    static QString Tally(const TFmPreview& preview) {
        const auto* status = preview.findChild<QStatusBar*>();
        if (!status) return QStringLiteral("(no status line)");
        const auto* label = status->findChild<QLabel*>();
        return label ? label->text() : QString();
    }

    // Red on the page area as the screen shows it, as a bounding box (null when none).
    static QRect RedOnScreen(const TFmPreview& preview) {
        const QImage shot = preview.FClient->grab().toImage();
        QRect red;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) red = red.united(QRect(x, y, 1, 1));
            }
        return red;
    }

    // A label's bars on the page area: four screen pixels a millimetre of paper unless zoomed.
    static QRect BarsOnScreen(const LabelMark& mark, int pixelsAMillimetre = 4) {
        const double scale = pixelsAMillimetre * 25.4 / kDpi;
        return QRectF(mark.bars.x() * scale, mark.bars.y() * scale, mark.bars.width() * scale,
                      mark.bars.height() * scale)
            .toAlignedRect();
    }

    FakeDialogs dialogs;
    const QTemporaryDir dir;
    const std::string pdf = dir.filePath("printed.pdf").toStdString();
};

// Three failures among six labels: one on page 1, two on page 3.
const std::vector<Placed> kMixed = {
    {1, "A1", {0, 0}},        {1, kUnreadable, {0, 1}}, {2, "B2", {0, 0}},
    {3, kUnreadable, {0, 0}}, {3, "C3", {0, 1}},        {3, kUnreadable, {1, 0}},
};

// What the test's referee, which accepts empty symbols, finds on those pages once printed.
const std::vector<std::vector<std::string>> kMixedAsPrinted = {{"A1", ""}, {"B2"}, {"", "C3"}};

}  // namespace

TEST_F(PreviewVerifyTest, FailingLabelsAreOutlinedOnScreenOnlyAndTheStatusCountsThePasses) {
    auto preview = Document(kMixed);
    std::vector<std::size_t> opsBefore;
    for (const auto& page : preview->FPages) opsBefore.push_back(page->Ops().size());
    WhileShown(*preview, [&] {
        EXPECT_EQ(preview->N6->text(), QString::fromUtf8("驗證"));
        EXPECT_EQ(preview->findChild<QStatusBar*>(), nullptr);  // nothing until it has run
        EXPECT_TRUE(RedOnScreen(*preview).isNull());

        preview->N6Click();
        EXPECT_EQ(Tally(*preview), QString::fromUtf8("驗證: 3/6 通過"));
        ASSERT_TRUE(preview->Verifier().Result());
        EXPECT_EQ(preview->FPageNo, 1);  // standing on the first failure
        const QRect red = RedOnScreen(*preview);
        const QRect bad = BarsOnScreen(preview->FPages[0]->Marks()[1]);
        const QRect good = BarsOnScreen(preview->FPages[0]->Marks()[0]);
        EXPECT_TRUE(red.contains(bad)) << "outline around the unreadable label";
        EXPECT_TRUE(bad.adjusted(-8, -8, 8, 8).contains(red)) << "and nowhere else";
        EXPECT_FALSE(red.intersects(good));

        preview->NextFailureClick();  // page 3: both its failures outlined
        EXPECT_EQ(preview->FPageNo, 3);
        const QRect redOnThree = RedOnScreen(*preview);
        EXPECT_TRUE(redOnThree.contains(BarsOnScreen(preview->FPages[2]->Marks()[0])));
        EXPECT_TRUE(redOnThree.contains(BarsOnScreen(preview->FPages[2]->Marks()[2])));
    });
    // Nothing was drawn on the pages themselves: not printed, not saved.
    for (std::size_t p = 0; p < preview->FPages.size(); ++p) EXPECT_EQ(preview->FPages[p]->Ops().size(), opsBefore[p]);
    const std::string saved = dir.filePath("saved.pdf").toStdString();
    dialogs.saveAnswers.push_back(saved);
    preview->N5Click();
    EXPECT_EQ(PdfBarcodes(saved), kMixedAsPrinted);
}

// Zoomed in or out, the outlines are drawn again around the failing labels at the new scale.
TEST_F(PreviewVerifyTest, TheOutlinesFollowTheZoom) {
    auto preview = Document(kMixed);
    WhileShown(*preview, [&] {
        preview->N6Click();
        ASSERT_EQ(preview->FPageNo, 1);
        for (const int scale : {8, 2}) {
            preview->SetScale(scale);
            ASSERT_EQ(preview->Scale(), scale);
            const QRect red = RedOnScreen(*preview);
            const QRect bad = BarsOnScreen(preview->FPages[0]->Marks()[1], scale);
            EXPECT_TRUE(red.contains(bad)) << scale;
            EXPECT_TRUE(bad.adjusted(-8, -8, 8, 8).contains(red)) << scale;
            EXPECT_FALSE(red.intersects(BarsOnScreen(preview->FPages[0]->Marks()[0], scale))) << scale;
        }
    });
}

TEST_F(PreviewVerifyTest, TheFailureCommandsStepFromOneFailingLabelToTheNext) {
    auto preview = Document(kMixed);
    WhileShown(*preview, [&] {
        EXPECT_FALSE(preview->PreviousFailure->isVisible() || preview->NextFailure->isVisible());
        preview->N6Click();
        EXPECT_EQ(preview->PreviousFailure->text(), QString::fromUtf8("上個錯誤"));
        EXPECT_EQ(preview->NextFailure->text(), QString::fromUtf8("下個錯誤"));
        struct Step {
            void (TFmPreview::*click)();
            int page;
            int current;
            bool previousEnabled, nextEnabled;
            const char* message;
        };
        const Step steps[] = {
            {nullptr, 1, 0, false, true, "無法讀取: 第1頁 第1列 第2欄 「中文」 讀不到條碼"},
            {&TFmPreview::NextFailureClick, 3, 1, true, true, "無法讀取: 第3頁 第1列 第1欄 「中文」 讀不到條碼"},
            {&TFmPreview::NextFailureClick, 3, 2, true, false, "無法讀取: 第3頁 第2列 第1欄 「中文」 讀不到條碼"},
            {&TFmPreview::NextFailureClick, 3, 2, true, false, "無法讀取: 第3頁 第2列 第1欄 「中文」 讀不到條碼"},
            {&TFmPreview::PreviousFailureClick, 3, 1, true, true, "無法讀取: 第3頁 第1列 第1欄 「中文」 讀不到條碼"},
            {&TFmPreview::PreviousFailureClick, 1, 0, false, true, "無法讀取: 第1頁 第1列 第2欄 「中文」 讀不到條碼"},
        };
        for (const Step& step : steps) {
            if (step.click) (preview.get()->*step.click)();
            preview->repaint();  // a repaint keeps the failures' stepping
            EXPECT_EQ(preview->FPageNo, step.page) << step.message;
            EXPECT_EQ(preview->Verifier().Current(), step.current) << step.message;
            EXPECT_TRUE(preview->PreviousFailure->isVisible() && preview->NextFailure->isVisible());
            EXPECT_EQ(preview->PreviousFailure->isEnabled(), step.previousEnabled) << step.message;
            EXPECT_EQ(preview->NextFailure->isEnabled(), step.nextEnabled) << step.message;
            EXPECT_EQ(preview->findChild<QStatusBar*>()->currentMessage(), QString::fromUtf8(step.message));
        }
    });
}

// With failures on the last page only, 驗證 goes there; 上頁 and 下頁 still reach every page.
TEST_F(PreviewVerifyTest, AfterVerifyingPagingStillReachesEveryPage) {
    auto preview = Document({{1, "A1", {0, 0}}, {2, "B2", {0, 0}}, {3, kUnreadable, {0, 0}}});
    WhileShown(*preview, [&] {
        preview->N6Click();
        EXPECT_EQ(preview->FPageNo, 3);
        struct Step {
            void (TFmPreview::*click)();
            int page;
            bool previousEnabled, nextEnabled;
        };
        const Step steps[] = {
            {&TFmPreview::N1Click, 2, true, true},
            {&TFmPreview::N1Click, 1, false, true},
            {&TFmPreview::N2Click, 2, true, true},
            {&TFmPreview::N2Click, 3, true, false},
        };
        for (const Step& step : steps) {
            (preview.get()->*step.click)();
            preview->repaint();
            EXPECT_EQ(preview->FPageNo, step.page);
            EXPECT_EQ(preview->N1->isEnabled(), step.previousEnabled) << step.page;
            EXPECT_EQ(preview->N2->isEnabled(), step.nextEnabled) << step.page;
        }
        // The one failure is still the one stood on: no other to step to.
        EXPECT_FALSE(preview->PreviousFailure->isEnabled());
        EXPECT_FALSE(preview->NextFailure->isEnabled());
    });
}

// A label that scans, but as less than its caption shows, fails with its own reason;
// printing stays possible once the question, which counts each reason apart, is answered.
TEST_F(PreviewVerifyTest, ALabelWhoseBarsDoNotCarryItsValueFailsWithItsReason) {
    auto preview = Document(
        {{1, "A" + Big5("中"), {0, 0}}, {1, "A1", {0, 1}}, {1, Big5("台灣"), {1, 0}}, {1, kUnreadable, {1, 1}}});
    dialogs.confirmAnswers = {true};
    dialogs.saveAnswers.push_back(pdf);
    WhileShown(*preview, [&] {
        preview->N6Click();
        EXPECT_EQ(Tally(*preview), QString::fromUtf8("驗證: 1/4 通過"));
        EXPECT_EQ(preview->findChild<QStatusBar*>()->currentMessage(),
                  QString::fromUtf8("第1頁 第1列 第1欄: 條碼內容「A」與資料「A中」不符"));
        preview->NextFailureClick();
        EXPECT_EQ(preview->findChild<QStatusBar*>()->currentMessage(),
                  QString::fromUtf8("第1頁 第2列 第1欄: 條碼內容「xW」與資料「台灣」不符"));
        preview->Print1Click();
    });
    ASSERT_EQ(dialogs.confirmations.size(), 1u);
    EXPECT_EQ(dialogs.confirmations[0].text, Big5("有 1 張標籤無法讀取、2 張標籤與資料不符，仍要列印嗎?"));
    // The symbol strings are as they were: the bars read A, A1 and +XW.
    const auto printed = PdfBarcodes(pdf);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(std::multiset<std::string>(printed[0].begin(), printed[0].end()),
              (std::multiset<std::string>{"A", "A1", "+XW", ""}));
}

// On label stock, a label an offset pushes across its label's edge fails, saying so.
TEST_F(PreviewVerifyTest, ALabelWhoseQuietZoneLeavesItsLabelFailsSayingSo) {
    // "ABCDEFGHIJ" leaves 1.2 mm each side of its label at 300 dpi.
    const LabelStock stock = TwoLabelStrip();
    LabelSettings settings;
    settings.narrowWidth = 2;
    auto preview = std::make_unique<TFmPreview>(nullptr, StockPaperGeometry(stock, kDpi), dialogs);
    preview->MakePagesFrom(std::make_unique<StockPages>(*preview, stock, std::vector<std::string>{"A1", "ABCDEFGHIJ"},
                                                        std::vector<bool>{true, true}, settings,
                                                        StockRun{1, 1, PrinterOffset{1500, 0}}),
                           1);
    WhileShown(*preview, [&] {
        preview->N6Click();
        EXPECT_EQ(Tally(*preview), QString::fromUtf8("驗證: 1/2 通過"));
        EXPECT_EQ(preview->findChild<QStatusBar*>()->currentMessage(),
                  QString::fromUtf8("第1頁 第1列 第2欄: 「ABCDEFGHIJ」 靜區超出標籤"));
    });
}

TEST_F(PreviewVerifyTest, PrintingKnownFailuresAsksFirstNamingHowMany) {
    auto preview = Document(kMixed);
    dialogs.confirmAnswers = {false, false, true};
    dialogs.printAnswers.push_back(PageRangeChoice(1, 3));
    dialogs.saveAnswers.push_back(pdf);
    WhileShown(*preview, [&] {
        preview->N6Click();
        preview->N3Click();     // no: nothing printed, no print dialog
        preview->Print1Click();  // the page on display alike
        EXPECT_TRUE(dialogs.printDialogPages.empty());
        preview->N3Click();  // yes
    });
    ASSERT_EQ(dialogs.confirmations.size(), 3u);
    EXPECT_EQ(dialogs.confirmations[0].text, Big5("有 3 張標籤無法讀取，仍要列印嗎?"));
    EXPECT_EQ(dialogs.confirmations[0].title, Big5("條碼印製工具(規格:Code39)"));  // as every box
    EXPECT_EQ(dialogs.printDialogPages, std::vector<int>{3});
    EXPECT_EQ(PdfBarcodes(pdf), kMixedAsPrinted);
}

TEST_F(PreviewVerifyTest, ASheetThatPassesWholePagesAndPrintsAsBefore) {
    auto preview = Document({{1, "A1", {0, 0}}, {2, "B2", {0, 0}}, {3, "C3", {0, 0}}});
    dialogs.printAnswers.push_back(PageRangeChoice(2, 2));
    dialogs.saveAnswers.push_back(pdf);
    WhileShown(*preview, [&] {
        preview->N6Click();
        EXPECT_EQ(Tally(*preview), QString::fromUtf8("驗證: 3/3 通過"));
        EXPECT_TRUE(RedOnScreen(*preview).isNull());
        EXPECT_FALSE(preview->N1->isEnabled());
        preview->N2Click();
        EXPECT_EQ(preview->FPageNo, 2);
        preview->N3Click();  // no question: the fake would fail an unscripted one
    });
    EXPECT_TRUE(dialogs.confirmations.empty());
    EXPECT_EQ(PdfBarcodes(pdf), (std::vector<std::vector<std::string>>{{"B2"}}));
}

TEST_F(PreviewVerifyTest, ACancelledVerificationLeavesThePreviewAsItWas) {
    auto preview = Document(kMixed);
    int calls = 0;
    dialogs.onProgress = [&](int read, int) {
        ++calls;
        return read == 0;
    };
    dialogs.printAnswers.push_back(std::nullopt);
    WhileShown(*preview, [&] {
        preview->N6Click();
        EXPECT_GT(calls, 0);
        EXPECT_FALSE(preview->Verifier().Result());
        EXPECT_EQ(preview->findChild<QStatusBar*>(), nullptr);
        EXPECT_TRUE(RedOnScreen(*preview).isNull());
        preview->N2Click();
        EXPECT_EQ(preview->FPageNo, 2);  // plain paging
        preview->N3Click();              // the print dialog, no question first
    });
    EXPECT_TRUE(dialogs.confirmations.empty());
    EXPECT_EQ(dialogs.printDialogPages, std::vector<int>{3});
}

TEST_F(PreviewVerifyTest, PagesMadeOnDemandAreReadBackWithoutTouchingThePageOnDisplay) {
    // Forty pages laid out as they are shown, one held at a time; the one unreadable
    // label sorts last, onto the last page.
    std::vector<std::string> entries;
    for (int i = 0; i < 40 * 57; ++i) entries.push_back(std::string("P").append(std::to_string(10000 + i)));
    entries.push_back(kUnreadable);
    const std::vector<bool> selected(entries.size(), true);
    auto preview = std::make_unique<TFmPreview>(nullptr, CurrentPrinter::Geometry(), dialogs);
    preview->MakePagesFrom(std::make_unique<LabelPages>(*preview, entries, selected, LabelSettings{}), 1);
    const int pages = static_cast<int>(preview->FPages.size());
    ASSERT_GT(pages, 16);
    WhileShown(*preview, [&] {
        const PagePicture* shown = preview->FClient->Shown();
        ASSERT_NE(shown, nullptr);
        const std::size_t opsShown = shown->Ops().size();
        const Verification result = VerifyDocument(*preview);
        // The page on display is still the one held, whole.
        EXPECT_EQ(&preview->PageAt(preview->FPageNo), shown);
        EXPECT_EQ(shown->Ops().size(), opsShown);
        preview->FClient->grab();
        ASSERT_EQ(result.Total(), static_cast<int>(entries.size()));
        EXPECT_EQ(result.Failed(), 1);
        const auto failed = std::find_if(result.labels.begin(), result.labels.end(),
                                         [](const LabelVerdict& v) { return v.outcome == LabelOutcome::Failed; });
        ASSERT_NE(failed, result.labels.end());
        EXPECT_EQ(failed->page, pages);
        EXPECT_EQ(failed->mark.value, kUnreadable);
    });
}

TEST_F(PreviewVerifyTest, ReadingBackWhenNoThreadCanStartIsAnErrorBoxNotAnAbort) {
    auto preview = Document(kMixed);
    auto& app = *static_cast<VarrickApplication*>(QCoreApplication::instance());
    app.SetDialogs(&dialogs);
    WhileShown(*preview, [&] {
        const ThreadsCannotStart noThreads;
        preview->N6->trigger();  // as the menu does: the error is shown once the event is done
    });
    app.SetDialogs(nullptr);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].text.rfind(Big5("無法啟動執行緒 ("), 0), 0u) << Big5ToUtf8(dialogs.errors[0].text);
    EXPECT_EQ(Tally(*preview), QStringLiteral("(no status line)"));  // nothing was read back
}

// Every command of the preview has a key, named in its tooltip, and the menu bar is
// entered from the keyboard.
TEST_F(PreviewVerifyTest, EveryCommandFromItsKey) {
    auto preview = Document(kMixed);
    dialogs.confirmAnswers = {false};
    dialogs.saveAnswers.push_back(std::nullopt);
    WhileShown(*preview, [&] {
        QApplication::setActiveWindow(preview.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
        const QAction* keyed[] = {preview->N6, preview->PreviousFailure, preview->NextFailure, preview->N3,
                                  preview->N5};
        for (const QAction* action : keyed) {
            ASSERT_FALSE(action->shortcut().isEmpty()) << action->text().toStdString();
            EXPECT_TRUE(action->toolTip().startsWith(action->text())) << action->toolTip().toStdString();
            EXPECT_TRUE(action->toolTip().contains(action->shortcut().toString(QKeySequence::NativeText)))
                << action->toolTip().toStdString();
        }
        auto press = [&](QKeySequence key) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : preview.get();
            QTest::keySequence(target, key);
        };
        press(preview->N6->shortcut());
        ASSERT_TRUE(preview->Verifier().Result());
        EXPECT_EQ(preview->Verifier().Current(), 0);
        press(preview->NextFailure->shortcut());
        EXPECT_EQ(preview->Verifier().Current(), 1);
        EXPECT_EQ(preview->FPageNo, 3);
        press(preview->PreviousFailure->shortcut());
        EXPECT_EQ(preview->Verifier().Current(), 0);
        EXPECT_EQ(preview->FPageNo, 1);
        press(preview->N3->shortcut());  // asks first, and is told no
        EXPECT_EQ(dialogs.confirmations.size(), 1u);
        press(preview->N5->shortcut());  // the save dialog, cancelled
        EXPECT_TRUE(dialogs.saveAnswers.empty());

        // F10 or Alt puts the keyboard on the menu bar, a command highlighted; Escape leaves it.
        for (const Qt::Key key : {Qt::Key_F10, Qt::Key_Alt}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_NE(preview->MainMenu1->activeAction(), nullptr) << QKeySequence(key).toString().toStdString();
            EXPECT_TRUE(preview->MainMenu1->hasFocus());
            QTest::keyClick(preview->MainMenu1, Qt::Key_Escape);
            EXPECT_EQ(preview->MainMenu1->activeAction(), nullptr);
        }
        // F10 highlights the first command on: 上頁 is off on page 1, so 下頁. The arrows go
        // along the bar, and Enter runs the command highlighted.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        EXPECT_EQ(preview->MainMenu1->activeAction(), preview->N2);
        QTest::keyClick(preview->MainMenu1, Qt::Key_Right);
        EXPECT_EQ(preview->MainMenu1->activeAction(), preview->N6);
        QTest::keyClick(preview->MainMenu1, Qt::Key_Left);
        QTest::keyClick(preview->MainMenu1, Qt::Key_Return);
        EXPECT_EQ(preview->FPageNo, 2);
    });
}
