// The paper from start-up to the print queue, on a queue whose own paper is Letter:
// the paper 印表機設定 shows, the paper the labels are laid out on, the PDF's page
// size and the job's media are one paper, the queue's until the user picks another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <cmath>
#include <set>

#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "support/grid_layout.h"
#include "preview/fm_preview.h"
#include "printing/printer.h"
#include "support/pdf_pages.h"
#include "support/print_service.h"
#include "ui/printer_setup_dialog.h"
#include "ui/qt_dialogs.h"

namespace {

constexpr double kPointsPerMM = 72 / 25.4;

struct PaperSeen {
    QPageSize::PageSizeId id = QPageSize::Custom;
    QString name;
};

struct Printed {
    QPageSize::PageSizeId laidOut = QPageSize::Custom;
    std::string media;
    QSizeF pdfPoints;
    std::set<std::string> expected;  // the labels of the first sheet
    std::set<std::string> scanned;
};

class PaperOnQueue : public PrintServiceTest {
protected:
    void SetUp() override {
        PrintServiceTest::SetUp();
        if (IsSkipped()) return;
        CurrentPrinter::Replace(nullptr);  // the program's own choice, as at start-up
    }
    void TearDown() override { CurrentPrinter::Replace(nullptr); }

    // Opens 印表機設定, reads the paper it shows, picks `pick` if given, and confirms.
    PaperSeen OpenSetUp(std::optional<QPageSize::PageSizeId> pick = std::nullopt) {
        PaperSeen seen;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<PrinterSetupDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = {dialog->papers->currentData().value<QPageSize>().id(), dialog->papers->currentText()};
            // The queue offers Letter under two names, AnsiA first: listed once, as Letter.
            QStringList names;
            for (int i = 0; i < dialog->papers->count(); ++i) names << dialog->papers->itemText(i);
            EXPECT_EQ(names.removeDuplicates(), 0) << names.join(", ").toStdString();
            if (pick) {
                for (int i = 0; i < dialog->papers->count(); ++i)
                    if (dialog->papers->itemData(i).value<QPageSize>().id() == *pick) {
                        dialog->papers->setCurrentIndex(i);
                        emit dialog->papers->activated(i);  // as a user's pick
                    }
            }
            dialog->accept();
        });
        EXPECT_TRUE(QtDialogs().PrinterSetup());
        return seen;
    }

    // Lays out one page of labels and one more on the current printer, and prints both
    // through Qt's print dialog, answered as it opens.
    Printed LayOutAndPrint() {
        QtDialogs dialogs;
        TFmPreview preview(nullptr, CurrentPrinter::Geometry(), dialogs);
        Printed printed;
        printed.laidOut = preview.Printer().layout.pageSize().id();
        const LabelSettings settings;
        const LabelGrid grid = PlanLabelGrid(preview, {"P0000"}, {true}, settings);
        const int perPage = grid.columns * (grid.lastRow + 1);
        std::vector<std::string> entries;
        for (int i = 0; i <= perPage; ++i) entries.push_back('P' + std::to_string(1000 + i));
        LayoutLabels(preview, entries, std::vector<bool>(entries.size(), true), settings);
        preview.ClosePage();
        EXPECT_EQ(preview.FPages.size(), 2u);
        printed.expected.insert(entries.begin(), entries.begin() + perPage);

        bool dialogSeen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialogSeen = true;
            dialog->accept();
        });
        const SpoolWatch watch(service);
        preview.N3Click();
        EXPECT_TRUE(dialogSeen);
        // The status line says the job went, where and how long it is.
        EXPECT_EQ(preview.StatusBar()->currentMessage(),
                  QString::fromUtf8("已送出列印工作: 印表機 %1，共 2 頁").arg(QString::fromStdString(service.queue)));
        const auto jobs = watch.NewJobs();
        const auto pdfs = watch.NewPdfs();
        if (jobs.size() != 1 || pdfs.size() != 1) {
            ADD_FAILURE() << jobs.size() << " jobs, " << pdfs.size() << " PDFs";
            return printed;
        }
        printed.media = JobAttribute(jobs[0].id, "media");
        printed.pdfPoints = ReadPdfInfo(pdfs[0]).pageSize;
        for (const std::string& value : DecodeSymbols(RenderPdfPage(pdfs[0], 1, 300))) printed.scanned.insert(value);
        return printed;
    }

    static void ExpectOnePaper(const Printed& printed, QPageSize::PageSizeId paper, const char* media) {
        const QSizeF points = QPageSize(paper).size(QPageSize::Millimeter) * kPointsPerMM;
        EXPECT_EQ(printed.laidOut, paper);
        EXPECT_EQ(printed.media, media);
        EXPECT_NEAR(printed.pdfPoints.width(), points.width(), 1.0);
        EXPECT_NEAR(printed.pdfPoints.height(), points.height(), 1.0);
        EXPECT_EQ(printed.scanned, printed.expected);  // the bottom row too
    }
};

}  // namespace

TEST_F(PaperOnQueue, TheQueuesPaperUntilTheUserPicksAnotherThenThatOne) {
    // No queue of this service is marked default: the program takes the first one, not
    // a PDF printer on A4.
    EXPECT_EQ(CurrentPrinter::Get().printerName().toStdString(), service.queue);

    const PaperSeen atStart = OpenSetUp();
    EXPECT_EQ(atStart.id, QPageSize::Letter);
    EXPECT_EQ(atStart.name, QString::fromUtf8("Letter (8.5 × 11 in)"));
    ExpectOnePaper(LayOutAndPrint(), QPageSize::Letter, "Letter");

    // The print dialog has not changed the paper: an explicit A4 is what prints next.
    const PaperSeen afterPrint = OpenSetUp(QPageSize::A4);
    EXPECT_EQ(afterPrint.id, QPageSize::Letter);
    EXPECT_EQ(afterPrint.name, QString::fromUtf8("Letter (8.5 × 11 in)"));
    ExpectOnePaper(LayOutAndPrint(), QPageSize::A4, "A4");

    const PaperSeen afterA4 = OpenSetUp();
    EXPECT_EQ(afterA4.id, QPageSize::A4);
    EXPECT_EQ(afterA4.name, QString::fromUtf8("A4 (210 × 297 mm)"));
    ExpectOnePaper(LayOutAndPrint(), QPageSize::A4, "A4");
}
