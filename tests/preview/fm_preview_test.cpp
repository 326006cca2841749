// The preview window: paging, caption, rulers, repaint, printing and saving.
#include "preview/fm_preview.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QAction>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "layout/label_pages.h"
#include "preview/printer_client.h"
#include "preview/ruler.h"
#include "printing/printer.h"
#include "support/fake_dialogs.h"
#include "support/image_probe.h"
#include "support/modal_preview.h"
#include "support/page_fixture.h"
#include "support/pdf_pages.h"
#include "text/app_error.h"

namespace {

// The PDF printer of a machine without print queues, at 300 dpi to keep tests quick.
std::unique_ptr<QPrinter> PdfPrinter(const QPageSize& paper) {
    auto printer = NewPdfPrinter(paper);
    printer->setResolution(300);
    return printer;
}

// The barcodes on each page of a PDF, page by page.
std::vector<std::vector<std::string>> PdfBarcodes(const std::string& pdf) { return PdfPageBarcodes(pdf, 200); }

class PreviewTest : public testing::Test {
protected:
    void TearDown() override { CurrentPrinter::Replace(nullptr); }

    // A document made for the current printer holding one label on each of `pages` pages: P1, P2, ...
    std::unique_ptr<TFmPreview> Document(int pages) {
        auto preview = std::make_unique<TFmPreview>(nullptr, CurrentPrinter::Geometry(), dialogs);
        LabelSettings settings;
        for (int n = 1; n <= pages; ++n) {
            if (n > 1) preview->Newpage();
            preview->sd_FontSize(9);
            DrawLabel(*preview, std::string("P").append(std::to_string(n)), 50, 50, settings);
        }
        return preview;
    }

    std::string Caption(const TFmPreview& preview) const { return preview.windowTitle().toStdString(); }

    FakeDialogs dialogs;
    const QTemporaryDir dir;  // tests run in parallel: each its own files
    const std::string pdf = dir.filePath("printed.pdf").toStdString();
};

}  // namespace

TEST_F(PreviewTest, PagingStatesAndCaption) {
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    auto single = Document(1);
    EXPECT_EQ(Caption(*single), "FmPreview");
    WhileShown(*single, [&] {
        EXPECT_EQ(Caption(*single), "列印瀏覽--1/1");
        EXPECT_FALSE(single->N1->isEnabled());
        EXPECT_FALSE(single->N2->isEnabled());
    });

    auto three = Document(3);
    WhileShown(*three, [&] {
        EXPECT_FALSE(three->N1->isEnabled());
        EXPECT_TRUE(three->N2->isEnabled());
        three->N2Click();
        three->N2Click();
        EXPECT_EQ(three->FPageNo, 3);
        EXPECT_EQ(Caption(*three), "列印瀏覽--3/3");
        EXPECT_TRUE(three->N1->isEnabled());
        EXPECT_FALSE(three->N2->isEnabled());
        three->N1Click();
        // A repaint shows the page on display again, not page 1.
        three->repaint();
        EXPECT_EQ(three->FPageNo, 2);
        EXPECT_EQ(three->FClient->Shown(), three->FPages[1].get());
        EXPECT_EQ(Caption(*three), "列印瀏覽--2/3");
    });
    EXPECT_FALSE(three->PageOpen());
}

TEST_F(PreviewTest, RulersAndPageAreaOfA200By287Page) {
    auto printer = PdfPrinter(QPageSize(QSizeF(207, 295), QPageSize::Millimeter));
    CurrentPrinter::Replace(std::move(printer));
    ASSERT_EQ(CurrentPrinter::Geometry().horzSizeMM, 200);
    ASSERT_EQ(CurrentPrinter::Geometry().vertSizeMM, 287);
    auto preview = Document(1);
    WhileShown(*preview, [&] {
        EXPECT_EQ(preview->FHorzRuler->geometry(), QRect(30, 0, 800, 30));
        EXPECT_EQ(preview->FVertRuler->geometry(), QRect(0, 30, 30, 1148));
        EXPECT_EQ(preview->FClient->geometry(), QRect(30, 30, 805, 1153));
        EXPECT_FALSE(preview->FHorzRuler->FVertical);
        EXPECT_TRUE(preview->FVertRuler->FVertical);
        // As large as the screen's free area allows: the page at 4 pixels a millimetre is larger.
        const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
        ASSERT_TRUE(free.width() > 762 && free.height() > 481) << "a screen too small to tell";
        EXPECT_EQ(preview->size(), free);
    });
}

// A preview left at another size opens at that size the next time.
TEST_F(PreviewTest, TheSizeTheUserLeftIsTheNextPreviewsSize) {
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    auto first = Document(1);
    WhileShown(*first, [&] { first->resize(700, 500); });
    auto second = Document(1);
    WhileShown(*second, [&] {
        EXPECT_EQ(second->size(), QSize(700, 500));
        second->resize(QGuiApplication::primaryScreen()->availableGeometry().size());
    });
}

TEST_F(PreviewTest, OnePagePrintsAtOnceWithoutAPrintDialog) {
    // With no print queue the printer writes a PDF, and asks where: each time.
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    auto preview = Document(1);
    const std::string again = dir.filePath("again.pdf").toStdString();
    dialogs.saveAnswers = {pdf, again, std::nullopt};
    WhileShown(*preview, [&] {
        preview->N3Click();
        preview->N3Click();
        preview->N3Click();  // cancelled: nothing printed
    });
    EXPECT_TRUE(dialogs.printDialogPages.empty());
    EXPECT_TRUE(dialogs.saveAnswers.empty());
    EXPECT_EQ(PdfBarcodes(pdf), (std::vector<std::vector<std::string>>{{"P1"}}));
    EXPECT_EQ(PdfBarcodes(again), (std::vector<std::vector<std::string>>{{"P1"}}));
}

TEST_F(PreviewTest, APageRangePrintsThosePagesInOneJob) {
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    auto preview = Document(5);
    dialogs.printAnswers.push_back(PageRangeChoice(2, 3));
    dialogs.saveAnswers.push_back(pdf);  // the fake print dialog names no file
    QString status;
    WhileShown(*preview, [&] {
        EXPECT_EQ(preview->findChild<QStatusBar*>(), nullptr);  // nothing to say yet
        preview->N3Click();
        status = preview->StatusBar()->currentMessage();
    });
    EXPECT_EQ(dialogs.printDialogPages, std::vector<int>{5});
    EXPECT_EQ(PdfBarcodes(pdf), (std::vector<std::vector<std::string>>{{"P2"}, {"P3"}}));
    // Where the pages went and how many, once they are there.
    EXPECT_EQ(status, QString::fromUtf8("已列印到 PDF 檔案 %1，共 2 頁").arg(QString::fromStdString(pdf)));
}

// Page Up and Page Down always turn pages, wherever the focus is; Home and End go to
// the first and the last page.
TEST_F(PreviewTest, PageKeysTurnPagesAndHomeAndEndGoToTheEnds) {
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    auto preview = Document(5);
    WhileShown(*preview, [&] {
        QApplication::setActiveWindow(preview.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
        auto* area = preview->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        area->setFocus();
        struct Step {
            Qt::Key key;
            int page;
        };
        const Step steps[] = {
            {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_End, 5},  {Qt::Key_PageDown, 5},
            {Qt::Key_PageUp, 4},   {Qt::Key_Home, 1},     {Qt::Key_PageUp, 1}, {Qt::Key_PageDown, 2},
        };
        for (const Step& step : steps) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : area, step.key);
            EXPECT_EQ(preview->FPageNo, step.page) << QKeySequence(step.key).toString().toStdString();
        }
        EXPECT_EQ(area->verticalScrollBar()->value(), 0);  // turned, not scrolled
    });
}

// Each zoom key from where the one before left the scale: the page area and both rulers
// take the scale and the window keeps its size. Ctrl+0 fits the whole page in the window,
// zooming out of a sheet and into a small label.
TEST_F(PreviewTest, ZoomKeysScaleThePageAreaAndTheRulersFollow) {
    constexpr int kFitted = 0;
    struct Press {
        QKeyCombination key;
        int scale;  // pixels a millimetre after it; kFitted for the page fitted
    };
    const Press presses[] = {
        {Qt::CTRL | Qt::Key_Plus, 6},  {Qt::CTRL | Qt::Key_Equal, 8}, {Qt::CTRL | Qt::Key_Minus, 6},
        {Qt::CTRL | Qt::Key_1, 4},     {Qt::CTRL | Qt::Key_Minus, 3}, {Qt::CTRL | Qt::Key_Minus, 2},
        {Qt::CTRL | Qt::Key_Minus, 1}, {Qt::CTRL | Qt::Key_Minus, 1}, {Qt::CTRL | Qt::Key_0, kFitted},
        {Qt::CTRL | Qt::Key_1, 4},     {Qt::CTRL | Qt::Key_0, kFitted}, {Qt::CTRL | Qt::Key_Equal, -1},
    };
    struct Paper {
        QPageSize size;
        bool fitsSmaller;  // the whole page fits only below the opening scale
    };
    const Paper papers[] = {{QPageSize(QPageSize::A4), true}, {QPageSize(QSizeF(60, 40), QPageSize::Millimeter), false}};
    for (const Paper& paper : papers) {
        CurrentPrinter::Replace(PdfPrinter(paper.size));
        const int w = CurrentPrinter::Geometry().horzSizeMM, h = CurrentPrinter::Geometry().vertSizeMM;
        auto preview = Document(1);
        WhileShown(*preview, [&] {
            QApplication::setActiveWindow(preview.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
            auto* area = preview->findChild<QScrollArea*>();
            ASSERT_NE(area, nullptr);
            area->setFocus();
            const QSize window = preview->size();
            ASSERT_EQ(preview->Scale(), TFmPreview::kScale);
            int before = 0;
            for (const Press& press : presses) {
                const std::string what = QKeySequence(press.key).toString().toStdString() + " on " +
                                         std::to_string(w) + " x " + std::to_string(h) + " mm";
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : area,
                                press.key.key(), press.key.keyboardModifiers());
                const int scale = preview->Scale();
                if (press.scale == kFitted) {
                    // The whole page without scrolling, at the largest scale that does so.
                    const QSize room = area->maximumViewportSize();
                    EXPECT_TRUE(area->widget()->width() <= room.width() && area->widget()->height() <= room.height()) << what;
                    EXPECT_TRUE(30 + w * (scale + 1) + 5 > room.width() || 30 + h * (scale + 1) + 5 > room.height()) << what;
                    EXPECT_EQ(scale < TFmPreview::kScale, paper.fitsSmaller) << what << ": fitted at " << scale;
                } else if (press.scale < 0) {
                    EXPECT_GT(scale, before) << what << ": zooming in from the fitted scale";
                } else {
                    EXPECT_EQ(scale, press.scale) << what;
                }
                EXPECT_EQ(preview->FClient->size(), QSize(w * scale + 5, h * scale + 5)) << what;
                EXPECT_EQ(preview->FHorzRuler->geometry(), QRect(30, 0, w * scale, 30)) << what;
                EXPECT_EQ(preview->FVertRuler->geometry(), QRect(0, 30, 30, h * scale)) << what;
                EXPECT_EQ(preview->FHorzRuler->FScale, scale) << what;
                EXPECT_EQ(preview->FVertRuler->FScale, scale) << what;
                EXPECT_EQ(preview->FClient->FScale, scale) << what;
                EXPECT_EQ(preview->size(), window) << what;
                before = scale;
            }
        });
    }
}

TEST_F(PreviewTest, CancelledOrEmptyRangePrintsNothing) {
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    auto preview = Document(3);
    QFile::remove(QString::fromStdString(pdf));
    dialogs.printAnswers.push_back(std::nullopt);
    dialogs.printAnswers.push_back(PageRangeChoice(3, 2));
    WhileShown(*preview, [&] {
        preview->N3Click();
        preview->N3Click();
        EXPECT_EQ(preview->FPageNo, 1);
    });
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(PreviewTest, PrintingThePageOnDisplay) {
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    auto preview = Document(3);
    dialogs.saveAnswers.push_back(pdf);
    WhileShown(*preview, [&] {
        preview->N2Click();
        preview->Print1Click();
    });
    EXPECT_EQ(PdfBarcodes(pdf), (std::vector<std::vector<std::string>>{{"P2"}}));
}

TEST_F(PreviewTest, SaveWritesEveryPageAsPdf) {
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    auto preview = Document(2);
    const std::string saved = dir.filePath("saved.pdf").toStdString();
    dialogs.saveAnswers.push_back(saved);
    dialogs.saveAnswers.push_back(std::nullopt);
    WhileShown(*preview, [&] {
        preview->N5Click();
        preview->N5Click();  // cancelled: nothing
    });
    EXPECT_EQ(PdfBarcodes(saved), (std::vector<std::vector<std::string>>{{"P1"}, {"P2"}}));
}

TEST_F(PreviewTest, AFailedJobIsAnErrorAndThePreviewStaysOnItsPage) {
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    auto preview = Document(2);
    dialogs.printAnswers.push_back(PageRangeChoice(1, 2));
    dialogs.saveAnswers.push_back(dir.filePath("no-such-dir/out.pdf").toStdString());
    WhileShown(*preview, [&] {
        preview->N2Click();
        EXPECT_THROW(preview->Print(), AppError);
        EXPECT_EQ(preview->FPageNo, 2);
        EXPECT_TRUE(preview->isVisible());
    });
}

namespace {

std::string Value(int i) { return std::string("P").append(std::to_string(1000 + i)); }

// A preview whose pages are laid out when asked for, full pages of labels P1000,
// P1001, ... in the grid of the current printer.
struct OnDemand {
    OnDemand(Dialogs& dialogs, int pages, std::size_t keep)
        : preview(std::make_unique<TFmPreview>(nullptr, CurrentPrinter::Geometry(), dialogs)) {
        perPage = LabelPages(*preview, {Value(0)}, {true}, LabelSettings{}).LabelsPerPage();
        std::vector<std::string> entries;
        for (int i = 0; i < pages * perPage; ++i) entries.push_back(Value(i));
        preview->MakePagesFrom(std::make_unique<LabelPages>(*preview, entries, std::vector<bool>(entries.size(), true),
                                                            LabelSettings{}),
                               keep);
    }
    std::vector<std::string> LabelsOfPage(int page) const {
        std::vector<std::string> labels;
        for (int i = (page - 1) * perPage; i < page * perPage; ++i) labels.push_back(Value(i));
        return labels;
    }

    std::unique_ptr<TFmPreview> preview;
    int perPage = 0;
};

int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += IsDark(image, x, y) ? 1 : 0;
    return dark;
}

std::vector<std::string> Sorted(std::vector<std::string> values) {
    std::sort(values.begin(), values.end());
    return values;
}

}  // namespace

TEST_F(PreviewTest, PagesLaidOutOnDemandCountedFromTheStartAndOnlyAFewHeld) {
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    const OnDemand sheet(dialogs, 30, 3);
    TFmPreview* preview = sheet.preview.get();
    ASSERT_EQ(preview->FPages.size(), 30u);
    WhileShown(*preview, [&] {
        EXPECT_EQ(Caption(*preview), "列印瀏覽--1/30");
        for (int n = 2; n <= 30; ++n) preview->N2Click();
        EXPECT_EQ(Caption(*preview), "列印瀏覽--30/30");
        EXPECT_EQ(preview->FClient->Shown(), preview->FPages[29].get());
        std::vector<int> held;
        for (std::size_t i = 0; i < preview->FPages.size(); ++i)
            if (preview->FPages[i]) held.push_back(static_cast<int>(i) + 1);
        EXPECT_EQ(held, (std::vector<int>{28, 29, 30}));
        // The page on display is the one the grid gives it: read it back.
        EXPECT_EQ(Sorted(DecodeSymbols(RenderPage(*preview->FPage, 300))), Sorted(sheet.LabelsOfPage(30)));
    });
}

TEST_F(PreviewTest, SavingPagesLaidOutOnDemandShowsProgressAndACancelKeepsThePreviousFile) {
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    const OnDemand sheet(dialogs, 10, 2);
    TFmPreview* preview = sheet.preview.get();
    const std::string saved = dir.filePath("saved.pdf").toStdString();
    {
        QFile previous(QString::fromStdString(saved));
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous labels");
    }
    dialogs.saveAnswers = {saved, saved};
    dialogs.onProgress = [](int, int) { return false; };  // the cancel button, at once
    WhileShown(*preview, [&] {
        preview->N5Click();
        QFile kept(QString::fromStdString(saved));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("previous labels"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"saved.pdf"});
        const QStatusBar* status = preview->findChild<QStatusBar*>();
        EXPECT_TRUE(!status || status->currentMessage().isEmpty());  // a stopped save claims nothing

        dialogs.onProgress = nullptr;
        preview->N5Click();
        EXPECT_EQ(preview->StatusBar()->currentMessage(),
                  QString::fromUtf8("已存檔: PDF 檔案 %1，共 10 頁").arg(QString::fromStdString(saved)));
    });
    ASSERT_EQ(dialogs.progress.size(), 2u);
    EXPECT_EQ(dialogs.progress[0].text, Big5("存檔"));
    EXPECT_EQ(dialogs.progress[1].reports.back(), (std::pair{10, 10}));
    EXPECT_EQ(ReadPdfInfo(saved).pages, 10);
    for (int page : {1, 10})
        EXPECT_EQ(Sorted(DecodeSymbols(RenderPdfPage(saved, page, 300))), Sorted(sheet.LabelsOfPage(page))) << page;
}

TEST_F(PreviewTest, PaintingChangesNothingAndTheShownPageOutlivesTheCache) {
    CurrentPrinter::Replace(PdfPrinter(QPageSize(QPageSize::A4)));
    const OnDemand sheet(dialogs, 10, 2);
    TFmPreview* preview = sheet.preview.get();
    WhileShown(*preview, [&] {
        // A paint only draws: what the window says is set when a page is shown, not here.
        preview->setWindowTitle("untouched");
        preview->repaint();
        EXPECT_EQ(Caption(*preview), "untouched");

        // Pages asked for elsewhere (a save, a print) push page 1 out of the cache; the
        // page area still holds it and draws it as before.
        const QImage before = preview->FClient->grab().toImage();
        for (int n = 5; n <= 8; ++n) preview->PageAt(n);
        ASSERT_FALSE(preview->FPages[0]) << "page 1 is still cached: the case is not made";
        EXPECT_EQ(preview->FClient->grab().toImage(), before);
        EXPECT_LT(DarkPixels(before), before.width() * before.height() / 2) << "nothing but a dark area";
        EXPECT_GT(DarkPixels(before), 100) << "no bars drawn";
    });
}
