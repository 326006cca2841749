// The print dialog's choices, from the preview's 列印 to a real print queue: the
// sheets that come out of the queue, in the order they come out.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <cstdlib>

#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "preview/fm_preview.h"
#include "printing/print_service.h"
#include "printing/printer.h"
#include "support/device_raster.h"
#include "support/fake_dialogs.h"
#include "support/pdf_pages.h"
#include "support/print_choice_builder.h"
#include "support/print_service.h"
#include "text/big5.h"
#include "ui/printer_setup_dialog.h"
#include "ui/qt_dialogs.h"

namespace {

constexpr int kPages = 5;

// The page numbers of the sheets of a job's PDF, read from the label each page carries.
std::vector<int> SheetPages(const std::string& pdf) {
    std::vector<int> pages;
    for (int sheet = 1; sheet <= ReadPdfInfo(pdf).pages; ++sheet) {
        const std::vector<std::string> found = DecodeSymbols(RenderPdfPage(pdf, sheet, 150));
        pages.push_back(found.size() == 1 && found[0].rfind("PAGE-", 0) == 0 ? std::stoi(found[0].substr(5)) : -1);
    }
    return pages;
}

class PrintChoicesOnQueue : public PrintServiceTest {
protected:
    void SetUp() override {
        PrintServiceTest::SetUp();
        if (IsSkipped()) return;
        CurrentPrinter::Replace(OpenPrintQueue(service.queue));
    }
    void TearDown() override { CurrentPrinter::Replace(nullptr); }

    // A preview of five pages for the queue, page n labelled PAGE-n.
    std::unique_ptr<TFmPreview> FivePages(Dialogs& dialogs) {
        auto preview = std::make_unique<TFmPreview>(nullptr, CurrentPrinter::Geometry(), dialogs);
        const LabelSettings settings;
        for (int page = 1; page <= kPages; ++page) {
            if (page > 1) preview->Newpage();
            preview->sd_FontSize(kCaptionPoints);
            DrawLabel(*preview, "PAGE-" + std::to_string(page), 100, 100, settings);
        }
        preview->ClosePage();
        return preview;
    }

    // What one print command sent: the sheets of its one job, or nothing when no job.
    std::vector<int> PrintedSheets(TFmPreview& preview) {
        const SpoolWatch watch(service);
        preview.N3Click();
        const auto jobs = watch.NewJobs();
        if (jobs.empty()) return {};
        EXPECT_EQ(jobs.size(), 1u);
        const auto pdfs = watch.NewPdfs();
        if (pdfs.size() != 1) {
            ADD_FAILURE() << pdfs.size() << " PDFs for one job";
            return {};
        }
        return SheetPages(pdfs[0]);
    }
};


}  // namespace

TEST_F(PrintChoicesOnQueue, EachChoiceOfThePrintDialogComesOutAsThoseSheetsInOneJob) {
    struct Case {
        const char* name;
        PrintChoice choice;
        std::vector<int> sheets;
    };
    const std::vector<Case> cases = {
        {"all", Choice({}), {1, 2, 3, 4, 5}},
        {"pages 2 to 4", Choice({{2, 4}}), {2, 3, 4}},
        {"the list 1,3-5", Choice({{1, 1}, {3, 5}}), {1, 3, 4, 5}},
        {"the list 2,5", Choice({{2, 2}, {5, 5}}), {2, 5}},
        {"odd pages", Choice({}, PageSet::Odd), {1, 3, 5}},
        {"even pages", Choice({}, PageSet::Even), {2, 4}},
        {"two collated copies of 1-3", Choice({{1, 3}}, PageSet::All, 2, true), {1, 2, 3, 1, 2, 3}},
        {"two uncollated copies of 1-3", Choice({{1, 3}}, PageSet::All, 2, false), {1, 1, 2, 2, 3, 3}},
        {"reverse", Choice({}, PageSet::All, 1, false, true), {5, 4, 3, 2, 1}},
        {"2-5, odd, two copies", Choice({{2, 5}}, PageSet::Odd, 2, true), {3, 5, 3, 5}},
        {"a range ending before its start", Choice({{3, 2}}), {}},
    };
    FakeDialogs dialogs;
    auto preview = FivePages(dialogs);
    for (const Case& c : cases) {
        dialogs.printAnswers.push_back(c.choice);
        EXPECT_EQ(PrintedSheets(*preview), c.sheets) << c.name;
    }
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(PrintChoicesOnQueue, CancellingWhileTheJobIsMadeSendsNothing) {
    FakeDialogs dialogs;
    auto preview = FivePages(dialogs);
    dialogs.printAnswers.push_back(Choice({}));
    dialogs.onProgress = [](int, int) { return false; };  // the cancel button, at once
    EXPECT_EQ(PrintedSheets(*preview), std::vector<int>{});
    ASSERT_EQ(dialogs.progress.size(), 1u);
    EXPECT_EQ(dialogs.progress[0].text, Big5("列印"));
    EXPECT_TRUE(dialogs.errors.empty());
}

// Qt's own print dialog, filled in as a user would: what it leaves on the printer
// must not pick, repeat or order the pages a second time at the print service.
TEST_F(PrintChoicesOnQueue, QtsPrintDialogFilledInPrintsThoseSheetsOnce) {
    QtDialogs dialogs;
    auto preview = FivePages(dialogs);
    bool filled = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* pages = dialog->findChild<QRadioButton*>("pagesRadioButton");
        auto* list = dialog->findChild<QLineEdit*>("pagesLineEdit");
        auto* pageSet = dialog->findChild<QComboBox*>("pageSetCombo");
        auto* copies = dialog->findChild<QSpinBox*>("copies");
        auto* collate = dialog->findChild<QCheckBox*>("collate");
        auto* reverse = dialog->findChild<QCheckBox*>("reverse");
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!pages || !list || !pageSet || !copies || !collate || !reverse || !buttons) {
            dialog->reject();
            return;
        }
        pages->setChecked(true);
        list->setText("1,3-5");
        pageSet->setCurrentIndex(1);  // odd
        copies->setValue(2);
        collate->setChecked(false);
        reverse->setChecked(true);
        filled = true;
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(PrintedSheets(*preview), (std::vector<int>{5, 5, 3, 3, 1, 1}));
    EXPECT_TRUE(filled);
    // Nothing of the choice stays on the printer for the next job.
    QPrinter& printer = CurrentPrinter::Get();
    EXPECT_EQ(printer.copyCount(), 1);
    EXPECT_EQ(printer.pageOrder(), QPrinter::FirstPageFirst);
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    EXPECT_EQ(JobOption(printer, "page-set"), "");
    EXPECT_EQ(JobOption(printer, "page-ranges"), "");
}

TEST_F(PrintChoicesOnQueue, SetUpChoosesAQueueAndItsPaper) {
    const QPageSize queuePaper = CurrentPrinter::Get().pageLayout().pageSize();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<PrinterSetupDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        // It opens on the current queue and its paper.
        EXPECT_EQ(dialog->printers->currentText().toStdString(), service.queue);
        EXPECT_EQ(dialog->papers->currentData().value<QPageSize>().id(), queuePaper.id()) << queuePaper.name().toStdString();
        EXPECT_FALSE(dialog->sources->isVisible());  // this queue has one paper source
        const int queue = dialog->printers->findText(QString::fromStdString(service.queue));
        ASSERT_GE(queue, 0);
        dialog->printers->setCurrentIndex(queue);
        for (int i = 0; i < dialog->papers->count(); ++i)
            if (dialog->papers->itemData(i).value<QPageSize>().id() == QPageSize::Legal) dialog->papers->setCurrentIndex(i);
        dialog->landscape->setChecked(true);
        dialog->accept();
    });
    EXPECT_TRUE(QtDialogs().PrinterSetup());
    EXPECT_TRUE(seen);
    const QPrinter& printer = CurrentPrinter::Get();
    EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(printer.printerName().toStdString(), service.queue);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

// The resolution chosen in the set-up is what the page is laid out at, what the job asks
// the driver for, and what the driver prints at: its own dots say so.
TEST_F(PrintChoicesOnQueue, SetUpsResolutionReachesTheJobAndTheDriversDots) {
    const char* rasterDir = std::getenv("VARRICK_CUPS_RASTER_DIR");
    if (!rasterDir) GTEST_SKIP() << kNoPrivatePrintService;
    const std::string queue = "VarrickRaster300";
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<PrinterSetupDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        dialog->printers->setCurrentIndex(dialog->printers->findText(QString::fromStdString(queue)));
        // The queue's own resolution first, its other ones offered beside it.
        EXPECT_EQ(dialog->resolutions->currentData().toInt(), 300);
        EXPECT_FALSE(dialog->resolutions->isHidden());
        EXPECT_EQ(dialog->resolutions->count(), 4);
        dialog->resolutions->setCurrentIndex(dialog->resolutions->findData(600));
        EXPECT_TRUE(dialog->wholeDots->isChecked());  // 600 dpi or less
        dialog->accept();
    });
    ASSERT_TRUE(QtDialogs().PrinterSetup());
    ASSERT_TRUE(seen);
    EXPECT_EQ(CurrentPrinter::Get().resolution(), 600);
    EXPECT_EQ(CurrentPrinter::Geometry().dpi, 600);
    EXPECT_TRUE(CurrentPrinter::Geometry().wholeDots);

    FakeDialogs dialogs;
    auto preview = FivePages(dialogs);
    dialogs.printAnswers.push_back(Choice({{2, 2}}));
    const std::string device = std::string(rasterDir) + "/" + queue + ".ras";
    std::remove(device.c_str());
    const SpoolWatch watch(service);
    preview->N3Click();
    const auto jobs = watch.NewJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(JobAttribute(jobs[0].id, "Resolution"), "600dpi");
    const DeviceRaster raster = ReadDeviceRaster(device);
    ASSERT_EQ(raster.pages.size(), 1u);
    EXPECT_EQ(raster.dpiAcross, 600);
    EXPECT_EQ(DecodeSymbols(raster.pages[0]), std::vector<std::string>{"PAGE-2"});
    EXPECT_TRUE(dialogs.errors.empty());
}
