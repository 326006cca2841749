// Previewing all or the selected entries, the warnings, the errors and printer set-up.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>

#include "mainwindow/spin_edit.h"
#include "page/page_document.h"
#include "preview/fm_preview.h"
#include "printing/printer.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "preview_watch.h"
#include "window_fixture.h"

namespace {

// A PDF printer of the given paper, so no test depends on the machine's queues.
std::unique_ptr<QPrinter> PdfPrinterOf(QPageSize::PageSizeId paper) { return NewPdfPrinter(QPageSize(paper)); }

// How long an event the test waits for may take on a busy machine; it is not a bound on speed.
constexpr int kPatience = 30000;

struct Seen {
    bool opened = false;
    std::size_t pages = 0;
    int pageWidth = 0;     // hundredths of a millimetre
    std::size_t fills = 0;  // bars on the first page
};

}  // namespace

class PreviewActionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        CurrentPrinter::Replace(PdfPrinterOf(QPageSize::A4));
    }
    void TearDown() override {
        WindowTest::TearDown();
        CurrentPrinter::Replace(nullptr);
    }

    // Runs an action; while its preview is up, notes what it shows and closes it.
    Seen Run(void (TfmBarCode::*action)()) {
        Seen seen;
        const PreviewWatch watch(*form, [&](TFmPreview& preview) {
            seen.pages = preview.FPages.size();
            seen.pageWidth = preview.FPages.front()->MMWidth();
            for (const PageOp& op : preview.FPages.front()->Ops())
                seen.fills += std::holds_alternative<page_op::FillRect>(op);
        });
        (form.get()->*action)();
        seen.opened = watch.opened;
        return seen;
    }

    // The window's focus widget, whether or not the window is active again yet.
    bool ListHasFocus() const { return form->focusWidget() == form->moBarCode; }
};

TEST_F(PreviewActionTest, PreviewOfAllSelectsEverythingAndLaysItOut) {
    Load("B2\nA1\nC3\n");
    Arrange(0, {});
    const Seen seen = Run(&TfmBarCode::bbnPrinterClick);
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.pages, 1u);
    EXPECT_EQ(seen.fills, 3u * 4 * 5);  // three labels of four symbols
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(form->FPreview, nullptr);
    EXPECT_TRUE(ListHasFocus());
}

TEST_F(PreviewActionTest, PreviewOfTheSelectionLaysOutOnlyIt) {
    Load("A1\nB2\nC3\n");
    Arrange(0, {1, 2});
    const Seen seen = Run(&TfmBarCode::Button1Click);
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.fills, 2u * 4 * 5);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));
}

TEST_F(PreviewActionTest, WarningsCarryTheWindowCaptionAndOpenNoPreview) {
    struct Case { const char* list; std::vector<int> selected; void (TfmBarCode::*action)(); const char* warning; };
    const Case cases[] = {
        {"", {}, &TfmBarCode::bbnPrinterClick, "沒有資料"},
        {"", {}, &TfmBarCode::Button1Click, "沒有資料"},
        {"A1\nB2\n", {}, &TfmBarCode::Button1Click, "沒有可印製條碼資料"},
        {" ;x\n;y\n", {}, &TfmBarCode::bbnPrinterClick, "沒有可印製條碼資料"},
    };
    for (const Case& c : cases) {
        Load(c.list);
        if (!Entries().empty()) Arrange(0, c.selected);
        dialogs.warnings.clear();
        form->bbnExit->setFocus();
        const Seen seen = Run(c.action);
        EXPECT_FALSE(seen.opened) << c.warning;
        ASSERT_EQ(dialogs.warnings.size(), 1u) << c.warning;
        EXPECT_EQ(dialogs.warnings[0].text, Big5(c.warning));
        EXPECT_EQ(dialogs.warnings[0].title, Big5("條碼印製工具(規格:Code39)"));
        EXPECT_TRUE(ListHasFocus()) << c.warning;
    }
}

TEST_F(PreviewActionTest, ARefusedEntryStopsThePreviewAndKeepsTheSelection) {
    Load("AB\nABCD\nXYZ\n");
    form->SpinEdit3->SetValue(3);
    Arrange(0, {});
    form->bbnExit->setFocus();
    const PreviewWatch watch(*form);
    try {
        form->bbnPrinterClick();
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), Big5("第2筆資料過長"));
    }
    EXPECT_FALSE(watch.opened);
    EXPECT_EQ(form->FPreview, nullptr);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(ListHasFocus());
}

TEST_F(PreviewActionTest, TheErrorBoxShowsTheRefusalWhenTheButtonIsPressed) {
    Load("A1\nB2\nTOOLONGVALUE\n");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Arrange(0, {2});
    const PreviewWatch watch(*form);
    QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors.empty(); }, kPatience));
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_FALSE(watch.opened);
    EXPECT_EQ(dialogs.errors[0].text, Big5("第3筆資料過長") + ".");
    EXPECT_EQ(dialogs.errors[0].title, Big5("條碼印製工具(規格:Code39)"));
    EXPECT_EQ(form->FPreview, nullptr);
}

TEST_F(PreviewActionTest, NoColumnFittingIsAnErrorAndNoPreview) {
    CurrentPrinter::Replace(PdfPrinterOf(QPageSize::A6));
    Load("A1\n");
    form->SpinEdit1->SetValue(5);
    form->SpinEdit3->SetValue(22);
    const PreviewWatch watch(*form);
    EXPECT_THROW(form->bbnPrinterClick(), AppError);
    EXPECT_FALSE(watch.opened);
    EXPECT_EQ(form->FPreview, nullptr);
}

TEST_F(PreviewActionTest, APrinterTooCoarseForTheNarrowBarsShowsTheErrorBoxAndNoPreview) {
    auto coarse = PdfPrinterOf(QPageSize::A4);
    coarse->setResolution(96);
    CurrentPrinter::Replace(std::move(coarse));
    Load("A1\n");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const PreviewWatch watch(*form);
    QTest::keyClick(form.get(), Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors.empty(); }, kPatience));
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].text, Big5("印表機解析度 96 dpi 過低，細線寬度 3 至少需要 102 dpi."));
    EXPECT_EQ(dialogs.errors[0].title, Big5("條碼印製工具(規格:Code39)"));
    EXPECT_FALSE(watch.opened);
    EXPECT_EQ(form->FPreview, nullptr);
}

TEST_F(PreviewActionTest, APrinterChosenInSetUpSizesTheNextDocument) {
    Load("A1\n");
    EXPECT_EQ(Run(&TfmBarCode::bbnPrinterClick).pageWidth, 20300);
    // Cancelled: nothing changes.
    dialogs.setupAnswers.push_back(false);
    form->bnnPrinterSetupClick();
    EXPECT_EQ(Run(&TfmBarCode::bbnPrinterClick).pageWidth, 20300);
    // Confirmed: the chosen printer serves the next document.
    dialogs.setupAnswers.push_back(true);
    dialogs.onPrinterSetup = [] { CurrentPrinter::Replace(PdfPrinterOf(QPageSize::A5)); };
    form->bnnPrinterSetupClick();
    EXPECT_EQ(Run(&TfmBarCode::bbnPrinterClick).pageWidth, 14100);  // 148 - 7 mm
}

TEST_F(PreviewActionTest, LayoutWithoutAPreviewRunningDoesNothing) {
    Load("A1\n");
    form->bbnExit->setFocus();
    EXPECT_NO_THROW(form->Button2Click());
    EXPECT_TRUE(dialogs.warnings.empty());
    EXPECT_EQ(form->FPreview, nullptr);
}

// A list too long for its box, loaded after a preview has come and gone, shows its
// scroll bar at once, without the mouse wheel.
TEST_F(PreviewActionTest, AListLoadedAfterAPreviewShowsItsScrollBar) {
    Load("A\nB\nC\n");
    QTimer::singleShot(0, [&] {
        if (form->FPreview) form->FPreview->N4Click();
    });
    form->bbnPrinterClick();
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += 'E' + std::to_string(10 + i) + '\n';
    Load(twenty);
    QCoreApplication::processEvents();
    QScrollBar* bar = form->moBarCode->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_TRUE(bar->isVisible());
}
