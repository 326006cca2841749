// Printing pages on a real print queue of the private print service, read back from
// the PDF the queue makes of each job.
#include "printing/page_printing.h"

#include <cups/cups.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>

#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "page/page_document.h"
#include "printing/print_service.h"
#include "printing/printer.h"
#include "support/file_size_limit.h"
#include "support/pdf_pages.h"
#include "support/print_service.h"
#include "support/scripted_progress.h"
#include "text/app_error.h"
#include "text/big5.h"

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

// More sheets than one writer takes alone, in an order no page range gives.
const std::vector<int> kNineSheets = {5, 1, 2, 3, 4, 5, 1, 2, 3};

std::vector<std::vector<std::string>> LabelsOf(const std::vector<int>& pages) {
    std::vector<std::vector<std::string>> labels;
    for (int page : pages) labels.push_back({"PAGE-" + std::to_string(page)});
    return labels;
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
        // The service's refusal in Chinese, its own words kept.
        {"service refuses the job", doc, *refusing, 1, 1,
         Big5("列印工作失敗 ") + service.refusing + Big5(" (拒絕存取 [Forbidden])")},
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

// The job is made before its document is sent: a document refused leaves no job waiting.
TEST_F(PrintPagesOnQueue, AJobWhoseDocumentIsRefusedIsNamedAndCancelled) {
    const auto printer = OpenPrintQueue(service.refusingDocuments);
    PageDocument doc(GeometryOf(*printer));
    FillFivePages(doc);
    const SpoolWatch watch(service);
    try {
        PrintPages(doc, *printer, 1, 2);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        // The queue asks for a user it never has: whether the connection has yet said who it
        // is decides which of the two the service answers.
        const std::string lead = "列印工作失敗 " + service.refusingDocuments;
        EXPECT_THAT(Big5ToUtf8(e.message()),
                    testing::AnyOf(lead + " (需要登入 [Unauthorized])", lead + " (拒絕存取 [Forbidden])"));
    }
    const auto jobs = watch.NewJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, service.refusingDocuments);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED);
    EXPECT_TRUE(watch.NewPdfs().empty());
}

TEST_F(PrintPagesOnQueue, AJobFileThatCannotBeWrittenIsNamedAndSendsNoJob) {
    const auto printer = OpenPrintQueue(service.queue);
    PageDocument doc(GeometryOf(*printer));
    FillFivePages(doc);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray savedFolder = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
    const SpoolWatch watch(service);
    // A file size limit fails writes as a full disk does. Five sheets are written in one
    // go, nine in parts joined into the job's file.
    for (const std::vector<int>& sheets : {std::vector<int>{1, 2, 3, 4, 5}, kNineSheets}) {
        std::string message;
        {
            const FileSizeLimit limit(4096);
            try {
                PrintPages(doc, *printer, sheets);
            } catch (const AppError& e) {
                message = Big5ToUtf8(e.message());
            }
        }
        // The job's file, or for parts the folder they go to.
        EXPECT_EQ(message.rfind("無法寫入檔案 " + folder.path().toStdString(), 0), 0u)
            << sheets.size() << " sheets: " << message;
    }
    savedFolder.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", savedFolder);
    EXPECT_TRUE(watch.NewJobs().empty());
    EXPECT_TRUE(watch.NewPdfs().empty());
}

TEST_F(PrintPagesOnQueue, AStoppedPrintSendsNoJobAndAFinishedOneSendsEverySheetInOrder) {
    const auto printer = OpenPrintQueue(service.queue);
    PageDocument doc(GeometryOf(*printer));
    FillFivePages(doc);

    {
        const SpoolWatch watch(service);
        ScriptedProgress cancelled([](int, int) { return false; });
        EXPECT_FALSE(PrintPages(doc, *printer, kNineSheets, &cancelled));
        EXPECT_FALSE(cancelled.reports.empty());
        EXPECT_TRUE(watch.NewJobs().empty());
        EXPECT_TRUE(watch.NewPdfs().empty());
    }

    const SpoolWatch watch(service);
    ScriptedProgress patient;
    EXPECT_TRUE(PrintPages(doc, *printer, kNineSheets, &patient));
    ASSERT_FALSE(patient.reports.empty());
    EXPECT_EQ(patient.reports.back(), (std::pair{9, 9}));
    EXPECT_EQ(watch.NewJobs().size(), 1u);
    const auto pdfs = watch.NewPdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(PdfPageBarcodes(pdfs[0], 150), LabelsOf(kNineSheets));
}

// The job is handed over by the program, not by Qt: what the printer carries must
// still reach the service with it.
TEST_F(PrintPagesOnQueue, TheJobCarriesThePrintersPaperAndOptions) {
    const auto printer = OpenPrintQueue(service.queue);
    printer->setPageSize(QPageSize(QPageSize::A4));  // not the queue's own Letter
    SetJobOption(*printer, "job-priority", "70");
    PageDocument doc(GeometryOf(*printer));
    FillFivePages(doc);
    const SpoolWatch watch(service);

    PrintPages(doc, *printer, 1, 1);

    const auto jobs = watch.NewJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(JobAttribute(jobs[0].id, "media"), "A4");
    EXPECT_EQ(JobAttribute(jobs[0].id, "job-priority"), "70");
    EXPECT_EQ(JobAttribute(jobs[0].id, "copies"), "");  // the sheets are the copies
}

// A printer that writes a file: a stopped print leaves the file as it was.
TEST(PrintPagesToFile, AStoppedPrintKeepsThePreviousFileAndAFinishedOneReplacesIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("printed.pdf");
    {
        QFile previous(path);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous sheets");
    }
    const auto printer = NewPdfPrinter(QPageSize(QPageSize::A4));
    printer->setOutputFileName(path);
    PageDocument doc(GeometryOf(*printer));
    FillFivePages(doc);

    ScriptedProgress halfway([](int done, int) { return done < 4; });
    EXPECT_FALSE(PrintPages(doc, *printer, kNineSheets, &halfway));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("previous sheets"));
    kept.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"printed.pdf"});

    ScriptedProgress patient;
    EXPECT_TRUE(PrintPages(doc, *printer, kNineSheets, &patient));
    EXPECT_EQ(PdfPageBarcodes(path.toStdString(), 150), LabelsOf(kNineSheets));
}
