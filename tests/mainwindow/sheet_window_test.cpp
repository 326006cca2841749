// Lists loaded from spreadsheets in the window: the columns' dialog over a preview, the
// entries the choice makes, their labels read back on the grid and on stock, and the
// refusals that keep the list already there.
#include <gtest/gtest.h>

#include <QPushButton>
#include <set>

#include "mainwindow/spin_edit.h"
#include "printing/printer.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/pdf_pages.h"
#include "support/template_database.h"
#include "support/test_folder.h"
#include "support/workbook_writer.h"
#include "text/big5.h"
#include "preview_watch.h"
#include "window_fixture.h"

namespace {

using Strings = std::vector<std::string>;

SheetChoice Columns(std::vector<int> value, int description, bool header, std::string sheet = {},
                    std::string joiner = {}) {
    SheetChoice choice;
    choice.valueColumns = std::move(value);
    choice.descriptionColumn = description;
    choice.header = header;
    choice.sheet = std::move(sheet);
    choice.joiner = std::move(joiner);
    return choice;
}

}  // namespace

class SheetWindowTest : public WindowTest, public TestFolder {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        CurrentPrinter::Replace(NewPdfPrinter(QPageSize(QPageSize::A4)));
    }
    void TearDown() override {
        WindowTest::TearDown();
        CurrentPrinter::Replace(nullptr);
    }

    // The user opens the file and answers the columns' dialog, through the button as a click would.
    void OpenSheet(const std::string& path, std::optional<SheetChoice> answer) {
        dialogs.openAnswers.push_back(path);
        dialogs.sheetAnswers.push_back(answer);
        QTest::mouseClick(form->bbnOpen, Qt::LeftButton);
    }

    std::string Workbook() const {
        const std::string path = Path("stock.xlsx");
        EXPECT_EQ(WriteWorkbook(path, {{"封面", {{std::string("COVER")}}},
                                       {"庫存", {{std::string("料號"), std::string("品名"), std::string("批")},
                                                 {std::string("A-1"), std::string("螺絲"), 7.0},
                                                 {12345.0, std::string("墊片"), 8.0}}}}),
                  "");
        return path;
    }

    // Previews all entries, saves the pages and reads their labels back with zbar.
    std::set<std::string> PrintedAndScanned() {
        const std::string pdf = Path("labels.pdf");
        const PreviewWatch watch(*form, [&](TFmPreview& preview) {
            dialogs.saveAnswers.push_back(pdf);
            preview.N5Click();
        });
        form->bbnPrinterClick();
        EXPECT_TRUE(watch.opened);
        std::set<std::string> all;
        for (const Strings& page : PdfPageBarcodes(pdf, 300)) all.insert(page.begin(), page.end());
        return all;
    }
};

// Each kind of file: the dialog sees its first rows (and a workbook's sheets), the entries are
// what the columns chosen make, and their labels scan.
TEST_F(SheetWindowTest, EachKindLoadsAsChosenAndItsLabelsScan) {
    struct Case {
        const char* what;
        std::string path;
        SheetChoice answer;
        Strings sheets;
        Strings firstRow;  // of the preview, Big5
        Strings entries;
        std::set<std::string> scanned;
    };
    const Case cases[] = {
        {"cp950 csv", WriteList("cp950.csv", Big5("料號,品名\r\nB-2,墊片\r\nA-1,螺絲\r\n")), Columns({1}, 2, true), {},
         {Big5("料號"), Big5("品名")}, {"A-1;" + Big5("螺絲"), "B-2;" + Big5("墊片")}, {"A-1", "B-2"}},
        {"utf-8 csv with a mark: quotes, a line break, joined columns",
         WriteList("bom.csv", "\xEF\xBB\xBF品名,料號,批\r\n\"大\r\n螺絲\",LOT,7\r\n\"墊\"\"片\",LOT,8\r\n"),
         Columns({2, 3}, 1, true, "", "-"), {}, {Big5("品名"), Big5("料號"), Big5("批")},
         {"LOT-7;" + Big5("大 螺絲"), "LOT-8;" + Big5("墊\"片")}, {"LOT-7", "LOT-8"}},
        {"an xlsx's second sheet", Workbook(), Columns({1}, 2, true, "庫存"), {"封面", "庫存"}, {"COVER"},
         {"12345;" + Big5("墊片"), "A-1;" + Big5("螺絲")}, {"12345", "A-1"}},
    };
    for (const Case& c : cases) {
        dialogs.sheetDialogs.clear();
        OpenSheet(c.path, c.answer);
        ASSERT_TRUE(dialogs.errors.empty()) << c.what << ": " << Big5ToUtf8(dialogs.errors[0].text);
        ASSERT_EQ(dialogs.sheetDialogs.size(), 1u) << c.what;
        EXPECT_EQ(dialogs.sheetDialogs[0].sheets, c.sheets) << c.what;
        ASSERT_FALSE(dialogs.sheetDialogs[0].preview.empty()) << c.what;
        EXPECT_EQ(dialogs.sheetDialogs[0].preview[0].cells, c.firstRow) << c.what;
        EXPECT_EQ(Entries(), c.entries) << c.what;
        EXPECT_EQ(PrintedAndScanned(), c.scanned) << c.what;
    }
    // The next spreadsheet's dialog opens on the columns last chosen, on its own first sheet.
    OpenSheet(WriteList("again.csv", "X-1\n"), std::nullopt);
    ASSERT_EQ(dialogs.sheetDialogs.size(), 2u);
    EXPECT_EQ(dialogs.sheetDialogs[1].current, Columns({1}, 2, true));
}

TEST_F(SheetWindowTest, AWorkbookOnAStockProductScans) {
    if (StockCatalogue(StockFolders()).Search("Avery L7160").empty()) return MissingTemplates("Avery L7160");
    dialogs.stockAnswers.push_back(StockChoice{"Avery L7160", 1, 1, "", {}});
    form->btStockClick();
    OpenSheet(Workbook(), Columns({1, 3}, 2, true, "庫存", "-"));
    EXPECT_EQ(Entries(), (Strings{"12345-8;" + Big5("墊片"), "A-1-7;" + Big5("螺絲")}));
    EXPECT_EQ(PrintedAndScanned(), (std::set<std::string>{"12345-8", "A-1-7"}));
}

// A malformed file, a cancelled dialog, a cell no entry can be and a sheet with no entries
// each leave the list in the window as it was, the cell named by its sheet, row and column.
TEST_F(SheetWindowTest, RefusalsKeepTheListInTheWindow) {
    Add("KEEP");
    form->SpinEdit3->SetValue(4);
    // Boxes: the error's, or the warning's (UTF-8); a malformed file is refused before the dialog.
    struct Case { const char* what; std::string path; bool asks; std::optional<SheetChoice> answer; Strings errors; Strings warnings; };
    const Case cases[] = {
        {"an open quote", WriteList("open.csv", "A-1,x\n\"B-2,y\n"), false, std::nullopt,
         {"open.csv 第 2 列: 引號不成對或位置不對，不是有效的 CSV 檔."}, {}},
        {"no zip", WriteList("fake.xlsx", "A-1,x\n"), false, std::nullopt,
         {"fake.xlsx 不是 .xlsx 活頁簿（無法當作 zip 檔讀取: Not a zip archive）."}, {}},
        {"cancelled", WriteList("fine.csv", "A-1\n"), true, std::nullopt, {}, {}},
        {"too long for the length set", WriteList("long.csv", "A-1\nABCDEF\n"), true, SheetChoice{},
         {"long.csv 第 2 列 A 欄: 資料過長."}, {}},
        {"a missing sheet", Workbook(), true, Columns({1}, 0, false, "Missing"),
         {"stock.xlsx 沒有名為「Missing」的工作表（有: 封面、庫存）."}, {}},
        {"a header alone", WriteList("header.csv", "料號,品名\n"), true, Columns({1}, 2, true), {}, {"沒有資料"}},
    };
    const auto texts = [](const std::vector<FakeDialogs::Box>& boxes) {
        Strings all;
        for (const FakeDialogs::Box& box : boxes) all.push_back(Big5ToUtf8(box.text));
        return all;
    };
    for (const Case& c : cases) {
        dialogs.errors.clear();
        dialogs.warnings.clear();
        dialogs.sheetDialogs.clear();
        dialogs.openAnswers.push_back(c.path);
        if (c.asks) dialogs.sheetAnswers.push_back(c.answer);
        QTest::mouseClick(form->bbnOpen, Qt::LeftButton);
        EXPECT_EQ(Entries(), Strings{"KEEP"}) << c.what;
        EXPECT_EQ(dialogs.sheetDialogs.size(), c.asks ? 1u : 0u) << c.what;
        EXPECT_EQ(texts(dialogs.errors), c.errors) << c.what;
        EXPECT_EQ(texts(dialogs.warnings), c.warnings) << c.what;
    }
    // In the basic edition a character outside its 43 is named by its cell.
    Open(Edition::Basic);
    Add("KEEP");
    OpenSheet(WriteList("basic.csv", "A-1,x\nB_2,y\n"), SheetChoice{});
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(Big5ToUtf8(dialogs.errors[0].text).rfind("basic.csv 第 2 列 A 欄: 資料含有無效字元[_]\r有效字元:0123456789AB", 0), 0u)
        << Big5ToUtf8(dialogs.errors[0].text);
    EXPECT_EQ(Entries(), Strings{"KEEP"});
}
