// The printer set up is the next start's, with its paper, for its own edition; a kept
// queue that is gone leaves the default printer, and the status line says so.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <QStatusBar>

#include "printing/printer.h"
#include "settings/user_settings.h"
#include "text/big5.h"
#include "text/qt_text.h"
#include "window_fixture.h"

namespace {

class PrinterMemoryTest : public WindowTest {
protected:
    void TearDown() override {
        WindowTest::TearDown();
        CurrentPrinter::Replace(nullptr);
    }
    // What a start finds before the window restores anything: the PDF printer on Letter.
    static void StartOnLetter() { CurrentPrinter::Replace(NewPdfPrinter(QPageSize(QPageSize::Letter))); }
    static QPageSize::PageSizeId Paper() { return CurrentPrinter::Get().pageLayout().pageSize().id(); }
};

}  // namespace

TEST_F(PrinterMemoryTest, ThePrinterSetUpIsTheNextStartsWithItsPaperForItsEditionOnly) {
    dialogs.onPrinterSetup = [] {
        auto printer = NewPdfPrinter(QPageSize(QPageSize::A5));
        printer->setPageOrientation(QPageLayout::Landscape);
        CurrentPrinter::Replace(std::move(printer), false);
    };
    dialogs.setupAnswers.push_back(true);
    form->bnnPrinterSetupClick();

    StartOnLetter();
    Open(Edition::FullAscii);
    EXPECT_EQ(Paper(), QPageSize::A5);
    EXPECT_EQ(CurrentPrinter::Get().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_FALSE(CurrentPrinter::WholeDots());
    EXPECT_TRUE(form->statusLine->currentMessage().isEmpty());

    // The other edition keeps a printer of its own: none set up yet.
    StartOnLetter();
    Open(Edition::Basic);
    EXPECT_EQ(Paper(), QPageSize::Letter);

    // A cancelled set-up keeps nothing.
    dialogs.setupAnswers.push_back(false);
    form->bnnPrinterSetupClick();
    StartOnLetter();
    Open(Edition::Basic);
    EXPECT_EQ(Paper(), QPageSize::Letter);
}

TEST_F(PrinterMemoryTest, AKeptQueueThatIsGoneLeavesTheDefaultAndTheStatusLineSaysSo) {
    {
        auto settings = UserSettings();
        settings.setValue(QStringLiteral("printer/fullAscii/queue"), QStringLiteral("Gone_Queue_4711"));
        settings.setValue(QStringLiteral("printer/fullAscii/paperName"), QStringLiteral("A5"));
        settings.setValue(QStringLiteral("printer/fullAscii/paperWidth"), 148.0);
        settings.setValue(QStringLiteral("printer/fullAscii/paperHeight"), 210.0);
        SaveUserSettings(settings);
    }
    StartOnLetter();
    Open(Edition::FullAscii);
    EXPECT_EQ(Paper(), QPageSize::Letter);
    EXPECT_EQ(ToBig5(form->statusLine->currentMessage()),
              Big5("上次用的印表機 Gone_Queue_4711 已不在，改用預設的印表機 PDF 檔案"));
}
