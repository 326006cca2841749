// Label stock on a real print queue from the window: the queue's own offset, and a sheet
// printed on the product's paper rather than the queue's.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTimer>
#include <algorithm>

#include "preview/fm_preview.h"
#include "printing/print_service.h"
#include "printing/printer.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/pdf_pages.h"
#include "queue_window_fixture.h"

class StockOnQueue : public QueueWindowTest {
protected:
    void SetUp() override {
        if (StockCatalogue(StockFolders()).Search("Avery L7160").empty()) GTEST_SKIP() << "needs glabels-data";
        QueueWindowTest::SetUp();
    }

    StockChoice OpenChooser() {
        dialogs.stockAnswers.push_back(std::nullopt);
        form->btStockClick();
        return dialogs.stockOpenedOn.back();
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

TEST_F(StockOnQueue, ASheetPrintedComesOutOnTheProductsPaperAndScans) {
    Load("E10\nE11\nE12\nE13\nE14\n");
    dialogs.stockAnswers.push_back(StockChoice{"Avery L7160", 3, 1, service.queue, {}});
    form->btStockClick();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        TFmPreview* preview = form->FPreview;
        if (!preview) return;
        shown = true;
        preview->N3Click();  // one page: no print dialog
        preview->N4Click();
    });
    const SpoolWatch watch(service);
    form->bbnPrinterClick();
    ASSERT_TRUE(shown);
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
