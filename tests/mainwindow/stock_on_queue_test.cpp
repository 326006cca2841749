// Label stock on a real print queue from the window: the queue's own offset, a sheet
// printed on the product's paper rather than the queue's, and a tall label on a label
// printer's driver on its dots.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "preview/fm_preview.h"
#include "printing/print_service.h"
#include "printing/printer.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "stock/printer_offset.h"
#include "settings/user_settings.h"
#include "text/big5.h"
#include "support/dymo_stream.h"
#include "support/label_readback.h"
#include "support/pdf_pages.h"
#include "support/template_database.h"
#include "queue_window_fixture.h"

class StockOnQueue : public QueueWindowTest {
protected:
    void SetUp() override {
        if (StockCatalogue(StockFolders()).Search("Avery L7160").empty()) return MissingTemplates("Avery L7160");
        QueueWindowTest::SetUp();
    }

    StockChoice OpenChooser() {
        dialogs.stockAnswers.push_back(std::nullopt);
        form->btStockClick();
        return dialogs.stockOpenedOn.back();
    }

    // Lays the list out on the product chosen, prints it from the preview and closes it;
    // whether the preview opened.
    bool PrintOnStock(const StockChoice& choice) {
        dialogs.stockAnswers.push_back(choice);
        form->btStockClick();
        return PreviewAndPrint() > 0;
    }
};

TEST_F(StockOnQueue, TheOffsetTypedIsKeptUnderTheQueuesNameAndReadBack) {
    const StockChoice first = OpenChooser();
    EXPECT_EQ(first.queue, service.queue);
    EXPECT_EQ(first.offset, PrinterOffset{});

    const StockChoice typed{"Avery L7160", 5, 2, service.queue, {500, -1200}};
    dialogs.stockAnswers.push_back(typed);
    form->btStockClick();
    EXPECT_EQ(SavedOffset(service.queue), (PrinterOffset{500, -1200}));
    EXPECT_EQ(OpenChooser(), typed);

    // Another queue has an offset of its own, none so far.
    CurrentPrinter::Replace(OpenPrintQueue(service.rejecting));
    const StockChoice other = OpenChooser();
    EXPECT_EQ(other.queue, service.rejecting);
    EXPECT_EQ(other.offset, PrinterOffset{});
    EXPECT_EQ(SavedOffset(service.queue), (PrinterOffset{500, -1200}));
}

TEST_F(StockOnQueue, AKeptOffsetThatIsNoneIsSaidAndNotUsed) {
    UserSettings().setValue(QStringLiteral("printerOffsets/") + QString::fromStdString(service.queue),
                            QStringLiteral("nan,nan"));
    const std::string said = Utf8ToBig5("印表機 " + service.queue +
                                        " 保存的位移「nan,nan」不是各在 ±50 mm 以內的位移，未使用；請重新設定位移");
    // The chooser says so and opens on none, where it can be set again.
    EXPECT_EQ(OpenChooser().offset, PrinterOffset{});
    EXPECT_EQ(dialogs.warnings, (std::vector<FakeDialogs::Box>{{said, form->Caption()}}));
    // Printing with it is refused as it stands, not printed at none.
    dialogs.stockAnswers.push_back(StockChoice{"Avery L7160", 1, 1, service.queue, {}});
    form->btStockClick();
    UserSettings().setValue(QStringLiteral("printerOffsets/") + QString::fromStdString(service.queue),
                            QStringLiteral("60,0"));
    Load("E10\n");
    // Closes a preview, should one open; gone with this scope, so it cannot fire later.
    bool shown = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!form->FPreview) return;
        shown = true;
        form->FPreview->N4Click();
    });
    closer.start(0);
    try {
        form->bbnPrinterClick();
        ADD_FAILURE() << "no error";
    } catch (const BadSavedOffset& e) {
        EXPECT_NE(e.message().find(Utf8ToBig5("「60,0」")), std::string::npos) << Big5ToUtf8(e.message());
    }
    EXPECT_FALSE(shown);
}

TEST_F(StockOnQueue, ASheetPrintedComesOutOnTheProductsPaperAndScans) {
    Load("E10\nE11\nE12\nE13\nE14\n");
    const SpoolWatch watch(service);
    ASSERT_TRUE(PrintOnStock(StockChoice{"Avery L7160", 3, 1, service.queue, {}}));  // one page: no print dialog
    EXPECT_TRUE(dialogs.errors.empty());
    ASSERT_EQ(watch.NewJobs().size(), 1u);
    const auto pdfs = watch.NewPdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    // The queue's default is Letter; the sheet is A4.
    const PdfInfo info = ReadPdfInfo(pdfs[0]);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pageSize.width(), 595.3, 1);
    EXPECT_NEAR(info.pageSize.height(), 841.9, 1);
    std::vector<std::string> found = DecodeSymbols(RenderPdfPage(pdfs[0], 1, 300));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"E10", "E11", "E12", "E13", "E14"}));
    // Once the preview has closed the queue is on its own paper again.
    EXPECT_TRUE(CurrentPrinter::Get().pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::Letter)));
}

// Dymo 99012 on the Dymo driver's own 36 x 89 mm size, whose margins end between two dots
// and lie along the label: turned, the bars run down the label printer's lines from where
// its margin ends, each narrow element (0.3 mm) 4 dots and each wide one 12.
TEST_F(StockOnQueue, ATallLabelOnALabelPrintersDriverLiesOnItsDots) {
    const char* rasterDir = std::getenv("VARRICK_CUPS_RASTER_DIR");
    if (!rasterDir) GTEST_SKIP() << kNoPrivatePrintService;
    const std::string queue = "VarrickSampleDymo300";
    const std::string device = std::string(rasterDir) + "/" + queue + ".out";
    std::remove(device.c_str());
    CurrentPrinter::Replace(OpenPrintQueue(queue));
    Load("T20\nT21-Z\n");
    const SpoolWatch watch(service);
    dialogs.printAnswers.push_back(PageRangeChoice(1, 2));
    ASSERT_TRUE(PrintOnStock(StockChoice{"Dymo 99012", 1, 1, queue, {}}));
    EXPECT_TRUE(dialogs.errors.empty());
    const auto jobs = watch.NewJobs();
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);

    const DeviceRaster raster = ReadDymoStream(device, 300);
    ASSERT_EQ(raster.pages.size(), 2u);
    const LabelsRead read = ReadLabels(raster, StockCatalogue(StockFolders()).Stock("Dymo 99012"), 2);
    EXPECT_EQ(read.symbols, (std::vector<std::vector<std::string>>{{"T20"}, {"T21-Z"}}));
    EXPECT_EQ(read.widths, (std::set<int>{4, 12}));
}
