// Labels on a product of the template database (glabels-data) from the window: the choice,
// its paper on the printer, the start and copies, a refusal, and the labels' outlines.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <QPrinter>

#include "layout/label_pages.h"
#include "layout/stock_pages.h"
#include "mainwindow/spin_edit.h"
#include "page/job_room.h"
#include "preview/printer_client.h"
#include "printing/printer.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/pdf_pages.h"
#include "support/template_database.h"
#include "support/test_folder.h"
#include "text/big5.h"
#include "preview_watch.h"
#include "window_fixture.h"

namespace {

constexpr int kPatience = 30000;  // for a busy machine; not a bound on speed

bool DatabaseHasL7160() { return !StockCatalogue(StockFolders()).Search("Avery L7160").empty(); }

// "E10" to "E(10 + n - 1)": values that sort as they are numbered.
std::string Numbered(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += 'E' + std::to_string(10 + i) + '\n';
    return list;
}

StockChoice L7160(int start, int copies) { return {"Avery L7160", start, copies, "", {}}; }

bool Inside(const QRect& label, const LabelMark& mark) { return label.contains(mark.bars); }

}  // namespace

class StockWindowTest : public WindowTest, public TestFolder {
protected:
    void SetUp() override {
        if (!DatabaseHasL7160()) return MissingTemplates("Avery L7160");
        WindowTest::SetUp();
        CurrentPrinter::Replace(NewPdfPrinter(QPageSize(QPageSize::A4)));
    }
    void TearDown() override {
        WindowTest::TearDown();
        CurrentPrinter::Replace(nullptr);
    }

    void Choose(const StockChoice& answer) {
        dialogs.stockAnswers.push_back(answer);
        form->btStockClick();
    }

    // The printer's paper is its own again once the preview has closed.
    static void ExpectA4WithMargins() {
        const QPageLayout layout = CurrentPrinter::Get().pageLayout();
        EXPECT_TRUE(layout.pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
        EXPECT_EQ(layout.margins(QPageLayout::Millimeter), PdfPrinterMargins());
    }
};

TEST_F(StockWindowTest, AProductTakesTheLabelsFromTheStartWithTheCopiesOnItsOwnPaper) {
    Load(Numbered(30));
    struct Case {
        int start, copies;
        std::size_t pages;
        std::size_t onFirstPage;
    };
    const Case cases[] = {
        {5, 1, 2, 17},  // 4 + 30 = 34 labels of 21 a sheet
        {5, 2, 4, 17},  // 4 + 60 = 64
        {1, 1, 2, 21},
        {21, 1, 3, 1},  // 20 + 30 = 50
    };
    for (const Case& c : cases) {
        Choose(L7160(c.start, c.copies));
        EXPECT_EQ(form->stockShown->text(), QString::fromUtf8("Avery L7160，從第 %1 張開始，每筆 %2 份")
                                                 .arg(c.start)
                                                 .arg(c.copies));
        std::size_t pages = 0;
        std::vector<LabelMark> marks;
        std::vector<QRect> labels;
        QPageLayout paper;
        const PreviewWatch watch(*form, [&](TFmPreview& preview) {
            pages = preview.FPages.size();
            marks = preview.PageAt(1).Marks();
            paper = CurrentPrinter::Get().pageLayout();
            if (const auto* stock = dynamic_cast<const StockPages*>(preview.Source())) labels = stock->LabelRects();
        });
        form->bbnPrinterClick();
        ASSERT_TRUE(watch.opened) << c.start;
        EXPECT_EQ(pages, c.pages) << c.start << " x" << c.copies;
        ASSERT_EQ(labels.size(), 21u);
        ASSERT_EQ(marks.size(), c.onFirstPage) << c.start << " x" << c.copies;
        // The labels before the start stay empty; the first entry goes on the start label,
        // as many times over as asked.
        for (const LabelMark& mark : marks)
            for (int i = 0; i + 1 < c.start; ++i) EXPECT_FALSE(Inside(labels[i], mark)) << "label " << i + 1;
        for (int copy = 0; copy < c.copies; ++copy) {
            EXPECT_TRUE(Inside(labels[c.start - 1 + copy], marks[copy])) << c.start;
            EXPECT_EQ(marks[copy].value, "E10");
        }
        // The PDF printer prints the product's sheet edge to edge while its labels are shown.
        EXPECT_TRUE(paper.pageSize().isEquivalentTo(QPageSize(QPageSize::A4))) << c.start;
        EXPECT_EQ(paper.margins(), QMarginsF());
        ExpectA4WithMargins();
    }

    // Back to the grid, on the printer's own paper with its margins.
    Choose(StockChoice{});
    EXPECT_EQ(form->stockShown->text(), QString::fromUtf8("依條碼大小"));
    bool onGrid = false;
    int pageWidth = 0;
    const PreviewWatch watch(*form, [&](TFmPreview& preview) {
        onGrid = dynamic_cast<const LabelPages*>(preview.Source()) != nullptr;
        pageWidth = preview.PageAt(1).MMWidth();
    });
    form->bbnPrinterClick();
    EXPECT_TRUE(onGrid);
    EXPECT_EQ(pageWidth, 20300);
}

TEST_F(StockWindowTest, TheChooserOpensOnTheChoiceAndACancelKeepsIt) {
    Choose(L7160(5, 2));
    dialogs.stockAnswers.push_back(std::nullopt);
    form->btStockClick();
    ASSERT_EQ(dialogs.stockOpenedOn.size(), 2u);
    EXPECT_EQ(dialogs.stockOpenedOn[0], StockChoice{});  // the PDF printer: no queue, no offset
    EXPECT_EQ(dialogs.stockOpenedOn[1], L7160(5, 2));
    EXPECT_EQ(form->Stock(), L7160(5, 2));
}

TEST_F(StockWindowTest, ALabelTooSmallForTheBarsIsShownAsAnErrorAndNoPreviewOpens) {
    form->SpinEdit3->SetValue(22);
    Load("ABCDEFGHIJKLMNOPQRSTUV\n");
    form->SpinEdit1->SetValue(5);
    Choose(L7160(1, 1));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const PreviewWatch watch(*form);
    QTest::keyClick(form.get(), Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors.empty(); }, kPatience));
    ASSERT_EQ(dialogs.errors.size(), 1u);
    const std::string text = Big5ToUtf8(dialogs.errors[0].text);
    EXPECT_NE(text.find("ABCDEFGHIJKLMNOPQRSTUV"), std::string::npos) << text;
    EXPECT_NE(text.find("Avery L7160"), std::string::npos) << text;
    EXPECT_FALSE(watch.opened);
    EXPECT_EQ(form->FPreview, nullptr);
    ExpectA4WithMargins();
}

// The chooser is told the list's longest value in symbol characters (full ASCII's pairs and
// a check character counted), the narrow width and the printer's dots; a narrower width
// taken there becomes the window's.
TEST_F(StockWindowTest, TheChooserHearsTheLongestValueAndANarrowerWidthTakenThereIsTheWindows) {
    form->SpinEdit3->SetValue(22);
    Load("A1;" + Big5("說明") + "\nABCDEFGHIJ\nabcdefg\n");
    Choose(L7160(1, 1));
    form->checkCharacterBox->click();
    dialogs.stockNarrowAnswers.push_back(2);
    Choose(L7160(1, 1));
    ASSERT_EQ(dialogs.stockFitsSeen.size(), 2u);
    const StockFit& plain = dialogs.stockFitsSeen[0];
    EXPECT_EQ(plain.narrowWidth, 3);
    EXPECT_EQ(plain.dpi, CurrentPrinter::Get().resolution());
    EXPECT_EQ(plain.aroundValue, 2u);
    EXPECT_EQ(plain.longestSymbols, 16u);  // "abcdefg": seven pairs, start and stop
    const StockFit& checked = dialogs.stockFitsSeen[1];
    EXPECT_EQ(checked.aroundValue, 3u);
    EXPECT_EQ(checked.longestSymbols, 17u);
    EXPECT_EQ(form->SpinEdit1->Value(), 2);
    EXPECT_EQ(form->Stock(), L7160(1, 1));
}

// The preview's refusal of a value too wide for the label names the width that holds it.
TEST_F(StockWindowTest, ThePreviewsRefusalNamesTheNarrowWidthThatFits) {
    form->SpinEdit3->SetValue(22);
    Load("ABCDEFGHIJKL\n");
    Choose(L7160(1, 1));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const PreviewWatch watch(*form);
    QTest::keyClick(form.get(), Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors.empty(); }, kPatience));
    const std::string text = Big5ToUtf8(dialogs.errors[0].text);
    EXPECT_NE(text.find("細線寬度 2 放得下"), std::string::npos) << text;
    EXPECT_FALSE(watch.opened);
}

TEST_F(StockWindowTest, TheLabelsAreOutlinedOnScreenOnlyAndStillReadBack) {
    Load(Numbered(3));
    Choose(L7160(2, 1));
    const std::string pdf = Path("sheet.pdf");
    QImage screen;
    std::vector<QRect> labels;
    int dpi = 0;
    const PreviewWatch watch(*form, [&](TFmPreview& preview) {
        screen = preview.FClient->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        labels = dynamic_cast<const StockPages&>(*preview.Source()).LabelRects();
        dpi = preview.Printer().dpi;
        dialogs.saveAnswers.push_back(pdf);
        preview.N5Click();
    });
    form->bbnPrinterClick();
    ASSERT_TRUE(watch.opened);
    ASSERT_EQ(labels.size(), 21u);

    // Along the top edge of an empty label and of a filled one: grey dashes on screen; in
    // the saved page, nothing at all.
    const int pdfDpi = 100;
    const QImage page = RenderPdfPage(pdf, 1, pdfDpi);
    ASSERT_FALSE(page.isNull());
    // Pixels of a row between two columns (the label's, at `perDot` pixels a printer dot)
    // that are neither the page's white nor its black.
    const auto greyAlong = [](const QImage& image, int y, double left, double right) {
        int grey = 0;
        for (int x = static_cast<int>(left) + 2; x < static_cast<int>(right) - 2; ++x) {
            const int level = qGray(image.pixel(x, y));
            grey += level > 100 && level < 240;
        }
        return grey;
    };
    for (const int label : {0, 1}) {
        const QRect& r = labels[label];
        const double onScreen = TFmPreview::kScale * 25.4 / dpi, onPaper = static_cast<double>(pdfDpi) / dpi;
        const int y = static_cast<int>(r.top() * onScreen + 0.5);
        int grey = 0;
        for (int row = y - 1; row <= y + 1; ++row)
            grey = std::max(grey, greyAlong(screen, row, r.left() * onScreen, r.right() * onScreen));
        EXPECT_GT(grey, r.width() * onScreen / 4) << "label " << label + 1;
        const int py = static_cast<int>(r.top() * onPaper + 0.5);
        int printed = 0;
        for (int row = py - 1; row <= py + 1; ++row)
            printed = std::max(printed, greyAlong(page, row, r.left() * onPaper, r.right() * onPaper));
        EXPECT_EQ(printed, 0) << "label " << label + 1;
    }
    const std::vector<std::vector<std::string>> read = PdfPageBarcodes(pdf, 300);
    ASSERT_EQ(read.size(), 1u);
    std::vector<std::string> values = read[0];
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::string>{"E10", "E11", "E12"}));
}

TEST_F(StockWindowTest, ASaveTooBigForTheTemporaryFolderIsAnErrorBoxBeforeAnyPageIsMade) {
    Load(Numbered(100));
    Choose(L7160(1, 630));  // 3,000 pages, made in parts in the temporary folder
    const std::string pdf = Path("big.pdf");
    const PreviewWatch watch(*form, [&](TFmPreview& preview) {
        const AssumedTemporarySpace space(1 << 20);
        dialogs.saveAnswers.push_back(pdf);
        preview.N5->trigger();  // as the menu does: the error is shown once the event is done
    });
    form->bbnPrinterClick();
    ASSERT_TRUE(watch.opened);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    const std::string text = Big5ToUtf8(dialogs.errors[0].text);
    EXPECT_EQ(text.rfind("暫存資料夾 ", 0), 0u) << text;
    EXPECT_NE(text.find("空間不足"), std::string::npos) << text;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(StockWindowTest, TheProductChosenIsTheNextWindowsTooButNotItsStartOrCopies) {
    Choose(L7160(5, 2));
    Open(Edition::FullAscii);
    EXPECT_EQ(form->Stock(), L7160(1, 1));
    EXPECT_EQ(form->stockShown->text(), QString::fromUtf8("Avery L7160，從第 1 張開始，每筆 1 份"));
    Load(Numbered(22));
    std::size_t pages = 0;
    const PreviewWatch watch(*form, [&](TFmPreview& preview) { pages = preview.FPages.size(); });
    form->bbnPrinterClick();
    EXPECT_EQ(pages, 2u);

    Choose(StockChoice{});
    Open(Edition::FullAscii);
    EXPECT_EQ(form->Stock(), StockChoice{});
    EXPECT_EQ(form->stockShown->text(), QString::fromUtf8("依條碼大小"));
}

// A single label taller than wide takes the barcode along it, and its pages come out upright.
TEST_F(StockWindowTest, ATallSingleLabelTakesTheBarsAlongItAndIsSavedUpright) {
    if (StockCatalogue(StockFolders()).Search("Dymo 99012").empty()) return MissingTemplates("Dymo 99012");
    Load("A1;one\nB2;two\n");
    Choose({"Dymo 99012", 1, 1, "", {}});
    const std::string pdf = Path("labels.pdf");
    const PreviewWatch watch(*form, [&](TFmPreview& preview) {
        dialogs.saveAnswers.push_back(pdf);
        preview.N5Click();
    });
    form->bbnPrinterClick();
    ASSERT_TRUE(watch.opened);
    const PdfInfo info = ReadPdfInfo(pdf);
    ASSERT_EQ(info.pages, 2);
    // Changes between black and white down the label's middle and across it: the bars
    // lie across the label, so only the line down it crosses them (the line across meets
    // at most the edges of the bars and the caption's strokes beside them).
    const auto changes = [](const QImage& image, QPoint from, QPoint step) {
        int count = 0;
        bool black = false;
        for (QPoint p = from; image.rect().contains(p); p += step) {
            const bool now = qGray(image.pixel(p)) < 128;
            count += now != black;
            black = now;
        }
        return count;
    };
    const QImage page = RenderPdfPage(pdf, 1, 300);
    ASSERT_FALSE(page.isNull());
    // Upright as the label comes off the roll: 36 mm wide, 89 mm tall.
    EXPECT_NEAR(page.width(), 36 / 25.4 * 300, 2);
    EXPECT_NEAR(page.height(), 89 / 25.4 * 300, 2);
    EXPECT_GE(changes(page, {page.width() / 2, 0}, {0, 1}), 20);
    EXPECT_LT(changes(page, {0, page.height() / 2}, {1, 0}), 10);
    EXPECT_EQ(PdfPageBarcodes(pdf, 300), (std::vector<std::vector<std::string>>{{"A1"}, {"B2"}}));
}

// The product is kept in the user's settings: when they cannot be written, the error box
// says so and the window keeps the grid, as it would after a restart.
class UnwritableSettingsWindowTest : public WindowTest {};

TEST_F(UnwritableSettingsWindowTest, AChoiceThatCannotBeKeptIsAnErrorAndNotTaken) {
    QFile blocker(settings.filePath("Varrick"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the settings folder goes
    blocker.close();
    dialogs.stockAnswers.push_back(L7160(1, 1));
    QTest::mouseClick(form->btStock, Qt::LeftButton);  // through the event dispatch, which shows errors
    ASSERT_EQ(dialogs.errors.size(), 1u);
    const std::string text = Big5ToUtf8(dialogs.errors[0].text);
    const std::string file = settings.filePath("Varrick/Varrick.conf").toStdString();
    EXPECT_EQ(text.rfind("無法寫入檔案 " + file + " (", 0), 0u) << text;
    EXPECT_EQ(form->Stock(), StockChoice{});
    EXPECT_EQ(form->stockShown->text(), QString::fromUtf8("依條碼大小"));
}
