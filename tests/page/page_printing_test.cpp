// Printing pages on a real print queue of the private print service, read back from
// the PDF the queue makes of each job.
#include "page/page_printing.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QPrinter>
#include <cmath>

#include "layout/label_layout.h"
#include "page/page_document.h"
#include "platform/app_error.h"
#include "platform/big5.h"
#include "platform/print_service.h"
#include "support/pdf_pages.h"
#include "support/print_service.h"

namespace {

constexpr int kSquare = 100;  // tenths of a millimetre, at the page document's origin

// Five pages, each with a black square at the origin and a label of its own value.
void FillFivePages(PageDocument& doc) {
    const LabelSettings settings;
    for (int page = 1; page <= 5; ++page) {
        if (page > 1) doc.Newpage();
        doc.sd_FontSize(kCaptionPoints);
        doc.sd_FillRect(0, 0, kSquare, kSquare, 0);
        DrawLabel(doc, "PAGE-" + std::to_string(page) + ";" + Big5("第") + std::to_string(page), 0, 200, settings);
    }
    doc.ClosePage();
}

}  // namespace

class PrintPagesOnQueue : public PrintServiceTest {};

TEST_F(PrintPagesOnQueue, PagesTwoToThreeOfFiveMakeOneUnnamedJobOfThoseTwoPagesAtOneToOne) {
    const auto printer = OpenPrintQueue(service.queue);
    PageDocument doc(GeometryOf(*printer));
    FillFivePages(doc);
    printer->setDocName("left over from an earlier job");
    const SpoolWatch watch(service);

    PrintPages(doc, *printer, 2, 3);

    const auto jobs = watch.NewJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, service.queue);
    EXPECT_EQ(jobs[0].title, "");
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
    const auto pdfs = watch.NewPdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    const PdfInfo info = ReadPdfInfo(pdfs[0]);
    EXPECT_EQ(info.pages, 2);
    const QueueMedium paper = DefaultMedium(service.queue);
    ASSERT_GT(paper.width, 0);
    EXPECT_NEAR(info.pageSize.width(), paper.width / 25.4 * 72, 1.0);
    EXPECT_NEAR(info.pageSize.height(), paper.length / 25.4 * 72, 1.0);

    // At 254 dpi an image pixel is 0.1 mm. The square is Topixel(100) printer pixels
    // from the corner of what the queue says it can print; one printer pixel is
    // 254 / dpi image pixels.
    const double x0 = paper.left * 10, y0 = paper.top * 10;
    const double side = doc.Topixel(kSquare) * 254.0 / doc.Printer().dpi;
    for (int page = 1; page <= 2; ++page) {
        const QImage image = RenderPdfPage(pdfs[0], page, 254);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(DecodeSymbols(image), std::vector<std::string>{"PAGE-" + std::to_string(page + 1)}) << page;
        auto dark = [&](double x, double y) { return qGray(image.pixel(int(std::lround(x)), int(std::lround(y)))) < 128; };
        EXPECT_TRUE(dark(x0 + 3, y0 + 3)) << page;
        EXPECT_TRUE(dark(x0 + side - 3, y0 + side - 3)) << page;
        EXPECT_FALSE(dark(x0 + side + 3, y0 + side / 2)) << page;
        EXPECT_FALSE(dark(x0 + side / 2, y0 + side + 3)) << page;
    }
}

TEST_F(PrintPagesOnQueue, WhatCannotBePrintedThrowsAndLeavesNoJob) {
    const auto printer = OpenPrintQueue(service.queue);
    PageDocument doc(GeometryOf(*printer));
    FillFivePages(doc);
    PageDocument otherResolution(PdfPrinterGeometry(doc.Printer().dpi * 2, QPageSize(QPageSize::Letter)));
    otherResolution.ClosePage();
    const auto rejecting = OpenPrintQueue(service.rejecting);
    const auto refusing = OpenPrintQueue(service.refusing);

    struct Case {
        const char* name;
        const PageDocument& doc;
        QPrinter& printer;
        int first, last;
        std::string message;
    };
    const Case cases[] = {
        {"page 0", doc, *printer, 0, 1, Big5("列印範圍錯誤")},
        {"backwards", doc, *printer, 3, 2, Big5("列印範圍錯誤")},
        {"past the end", doc, *printer, 1, 6, Big5("列印範圍錯誤")},
        {"pages for another resolution", otherResolution, *printer, 1, 1, Big5("印表機解析度與頁面不符")},
        {"queue accepts no jobs", doc, *rejecting, 1, 1, Big5("無法開始列印工作 ") + service.rejecting},
        {"service refuses the job", doc, *refusing, 1, 1, Big5("列印工作失敗 ") + service.refusing},
    };
    const SpoolWatch watch(service);
    for (const Case& c : cases) {
        try {
            PrintPages(c.doc, c.printer, c.first, c.last);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message().rfind(c.message, 0), 0u) << c.name << ": " << Big5ToUtf8(e.message());
        }
    }
    EXPECT_TRUE(watch.NewJobs().empty());
    EXPECT_TRUE(watch.NewPdfs().empty());
}
