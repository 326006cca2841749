// varrick-labels on a .csv, .tsv or .xlsx FILE: the columns chosen make the entries.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "commandline/labels_command.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/pdf_pages.h"
#include "support/template_database.h"
#include "support/test_folder.h"
#include "support/workbook_writer.h"
#include "text/big5.h"

namespace {

// Runs the labels command inside the test process on spreadsheet files and checks its exit code,
// both output streams and the PDF it leaves. A test writes its input into the fixture's folder,
// hands the arguments to Labels and compares the returned Outcome with the exact text expected.
// Accepted files are also rendered and their barcodes decoded, so a wrongly chosen column or sheet
// shows even when the messages are right. For refused files the test checks that no PDF has
// appeared.
struct Outcome {
    int code;
    std::string out, err;
};

Outcome Labels(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunLabelsCommand(args, in, out, err);
    return {code, out.str(), err.str()};
}

// Merges the pages into one set, which drops order and repeats: equality proves which values are
// on the paper, not how often or where. The number of labels is checked through the command's
// output instead.
std::set<std::string> Scanned(const std::string& pdf) {
    std::set<std::string> all;
    for (const std::vector<std::string>& page : PdfPageBarcodes(pdf, 300)) all.insert(page.begin(), page.end());
    return all;
}

// The search resumes behind the inserted text, so a replacement that itself contains from is not
// replaced again. from must not be empty: an empty string is found at every position and the loop
// would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class SpreadsheetCommand : public testing::Test, protected TestFolder {
protected:
    // The cover sheet comes first, so reading the first sheet and reading 庫存 by name give
    // different entries. Numbers stand in both columns to exercise cells that are not text. The
    // check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    std::string Workbook() const {
        const std::string path = Path("stock.xlsx");
        EXPECT_EQ(WriteWorkbook(path, {{"封面", {{std::string("COVER")}, {std::string("C-2")}}},
                                       {"庫存", {{std::string("料號"), std::string("品名")},
                                                 {std::string("A-1"), std::string("螺絲")},
                                                 {12345.0, std::string("墊片")},
                                                 {std::string("Z-9"), 2.5}}}}),
                  "");
        return path;
    }
};

}  // namespace

// Each kind of file as a spreadsheet writes it, printed on the grid and read back by zbar,
// after the tool's own reading back.
TEST_F(SpreadsheetCommand, EachKindPrintsItsRowsAndTheyScan) {
    struct Case { const char* what; std::vector<std::string> args; std::set<std::string> scanned; int entries; };
    // In the second case --columns 2+3,1 joins LOT and 7 to LOT-7 and takes column 1 as the
    // description; the line break inside the quotes does not end the row, so two entries remain.
    // The .TSV name shows that the ending may be in capitals, and the number 12345.0 must come out
    // as 12345, with no decimals.
    const Case cases[] = {
        {"cp950 csv with a header",
         {"--header", WriteList("cp950.csv", Big5("料號,品名\r\n") + "A-1," + Big5("螺絲") + "\r\nB-2," + Big5("墊片") + "\r\n")},
         {"A-1", "B-2"}, 2},
        {"utf-8 csv with a mark: quotes, a line break in a description, joined columns",
         {"--columns", "2+3,1", "--join-with", "-", "--header",
          WriteList("bom.csv", "\xEF\xBB\xBF品名,料號,批\r\n\"大\r\n螺絲\",LOT,7\r\n\"墊片, 小\",\"LOT\",\"8\"\r\n")},
         {"LOT-7", "LOT-8"}, 2},
        {"tab-separated utf-8", {WriteList("list.TSV", "T-1\t一\nT-2\t二\n")}, {"T-1", "T-2"}, 2},
        {"an xlsx sheet by name: shared strings and a number", {"--sheet", "庫存", "--header", Workbook()},
         {"A-1", "12345", "Z-9"}, 3},
        {"an xlsx's first sheet", {Workbook()}, {"COVER", "C-2"}, 2},
    };
    for (const Case& c : cases) {
        const std::string pdf = Path("labels.pdf");
        std::vector<std::string> args{"--basic", "--verify", "--dpi", "300", "-o", pdf};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Labels(args);
        // All cases share one PDF path, so after a failed run the file there could be the previous
        // case's; the test stops rather than scan it.
        ASSERT_EQ(run.code, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, "verified " + std::to_string(c.entries) + " labels: all read back\nwrote " +
                               std::to_string(c.entries) + " entries on 1 page to " + pdf + "\n")
            << c.what;
        EXPECT_EQ(Scanned(pdf), c.scanned) << c.what;
    }
}

TEST_F(SpreadsheetCommand, AWorkbookOnAStockProductScans) {
    if (StockCatalogue(StockFolders()).Search("Avery L7160").empty())
        return MissingTemplates("the templates in libglabels-3.0/templates");
    const std::string pdf = Path("stock.pdf");
    const Outcome run = Labels({"--stock", "Avery L7160", "--basic", "--verify", "--dpi", "300", "--sheet", "庫存",
                                "--header", "-o", pdf, Workbook()});
    ASSERT_EQ(run.code, 0) << run.err;
    // The sheet's four rows less the header make three entries.
    EXPECT_EQ(run.out, "verified 3 labels: all read back\nwrote 3 entries on 1 page to " + pdf + "\n");
    EXPECT_EQ(Scanned(pdf), (std::set<std::string>{"A-1", "12345", "Z-9"}));
}

// A cell no entry can be is named by its sheet, row and column; a malformed file is named
// with what is wrong; options for a spreadsheet on a text file are bad usage. Nothing is written.
TEST_F(SpreadsheetCommand, RefusalsNameTheCellAndWriteNothing) {
    const std::string pdf = Path("refused.pdf");
    const std::string book = Workbook();
    struct Case { std::vector<std::string> args; int code; std::string err; };  // $FILE: the last argument
    // Code 1 goes with values refused as entries, 2 with the other refusals. Without --header the
    // heading counts as row 1, so with --max-chars 4 the first value too long is 12345, in row 3.
    // Of b_2 only the underscore is reported, not the small letter.
    const Case cases[] = {
        {{"--max-chars", "4", "--sheet", "庫存", book}, 1, "$FILE 工作表「庫存」 第 3 列 A 欄: 資料過長.\n"},
        {{"--basic", WriteList("lower.csv", "A-1\nb_2\n")}, 1,
         "$FILE 第 2 列 A 欄: 資料含有無效字元[_]\n有效字元:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%\n"},
        {{WriteList("open.csv", "A-1,x\n\"B-2,y\n")}, 2, "varrick-labels: $FILE 第 2 列: 引號不成對或位置不對，不是有效的 CSV 檔\n"},
        {{WriteList("emoji.csv", "A-1,😀\n")}, 2, "varrick-labels: $FILE 第 1 列 B 欄: 字元 U+1F600 無法以 Big5 表示\n"},
        {{"--sheet", "Missing", book}, 2, "varrick-labels: $FILE 沒有名為「Missing」的工作表（有: 封面、庫存）\n"},
        {{WriteList("fake.xlsx", "not a zip")}, 2, "varrick-labels: $FILE 不是 .xlsx 活頁簿（無法當作 zip 檔讀取: Not a zip archive）\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"-o", pdf};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Labels(args);
        std::string err = c.err;
        ReplaceAll(err, "$FILE", c.args.back());
        EXPECT_EQ(run.code, c.code) << c.args.back();
        EXPECT_EQ(run.err, err);
        EXPECT_FALSE(std::ifstream(pdf).good()) << c.args.back();
    }
    const std::string text = WriteList("list.txt", "A-1\n");
    const std::string csv = WriteList("list.csv", "A-1\n");
    struct Usage { std::vector<std::string> args; std::string message; };
    // Both files hold the same bytes, so the ending of the name decides which options apply. A
    // semicolon separates value and description in an entry: joined with it, 1 and 2 would become
    // value 1 with description 2.
    const Usage usages[] = {
        {{"--columns", "1", text}, "--columns reads a spreadsheet: FILE ends in .csv, .tsv or .xlsx"},
        {{"--header", text}, "--header reads a spreadsheet: FILE ends in .csv, .tsv or .xlsx"},
        {{"--columns", "0,2", csv}, "--columns takes VALUE[,DESCRIPTION], column numbers from 1, the value's joined with + (such as 2+3,5)"},
        {{"--join-with", "-", csv}, "--join-with joins columns: give --columns with +, such as 2+3"},
        {{"--columns", "1+2", "--join-with", ";", csv}, "--join-with: no ; or line break, which would split the entry"},
        {{"--sheet", "A", csv}, "--sheet names a sheet of an .xlsx workbook: FILE is a text file"},
        {{"--encoding", "big5", book}, "--encoding is a text file's: an .xlsx workbook is always Unicode"},
    };
    for (const Usage& u : usages) {
        const Outcome run = Labels(u.args);
        EXPECT_EQ(run.code, 2);
        // Only the first line is compared, so further lines may follow the message. Without a line
        // break find returns npos and substr yields the whole text.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "varrick-labels: " + u.message);
    }
}
