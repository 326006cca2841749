#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>

#include "spreadsheet/cell_number.h"
#include "spreadsheet/spreadsheet.h"
#include "symbology/entry_file.h"
#include "support/memory_limit.h"
#include "support/processor_time.h"
#include "support/test_folder.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

using Entries = std::vector<std::string>;

class CsvSheet : public TestFolder, public testing::Test {
protected:
    SheetEntries Read(const std::string& name, const std::string& bytes, const SheetChoice& choice = {}) const {
        const std::string path = WriteList(name, bytes);
        return Spreadsheet(path, *SpreadsheetKind(path), name).Entries(choice);
    }
    // The message reading the file gives; empty when it reads.
    std::string Refusal(const std::string& name, const std::string& bytes, const SheetChoice& choice = {}) const {
        try {
            Read(name, bytes, choice);
        } catch (const AppError& e) {
            return Big5ToUtf8(e.message());
        }
        return {};
    }
};

SheetChoice Columns(std::vector<int> value, int description, std::string joiner = {}, bool header = false) {
    SheetChoice choice;
    choice.valueColumns = std::move(value);
    choice.descriptionColumn = description;
    choice.joiner = std::move(joiner);
    choice.header = header;
    return choice;
}

}  // namespace

// What spreadsheets write: code page 950 without a mark, UTF-8 with a mark, UTF-8 without,
// and "Unicode text" (UTF-16 with its mark, tab-separated); each the same list in Big5.
TEST_F(CsvSheet, EncodingsAsSpreadsheetsWriteThem) {
    const Entries expected{"A1;" + Big5("中文"), "B2;" + Big5("螺絲")};
    struct Case { const char* what; std::string name; std::string bytes; };
    const Case cases[] = {
        {"cp950", "cp950.csv", "A1," + Big5("中文") + "\r\nB2," + Big5("螺絲") + "\r\n"},
        {"utf-8 with a mark", "bom.csv", "\xEF\xBB\xBF" "A1,中文\r\nB2,螺絲\r\n"},
        {"utf-8", "plain.csv", "A1,中文\nB2,螺絲\n"},
        {"utf-16le tab-separated", "unicode.tsv",
         std::string("\xFF\xFE" "A\0" "1\0" "\t\0" "\x2D\x4E" "\x87\x65" "\n\0" "B\0" "2\0" "\t\0" "\xBA\x87" "\x72\x7D" "\n\0", 26)},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.name, c.bytes).entries, expected) << c.what;
}

// Quoted fields keep separators, doubled quotes and line breaks; a line break in a
// description is a space on the one caption line; a record's rows are counted as a
// spreadsheet counts them, blank rows too, not by lines.
TEST_F(CsvSheet, QuotesLineBreaksAndRows) {
    const SheetEntries list = Read("quoted.csv",
                                   "\"A,1\",\"say \"\"hi\"\"\"\r\n"
                                   "B2,\"two\r\nlines\"\r\n"
                                   "\r\n"
                                   "C3,  spaced  \r\n"
                                   "\"\",\"\"\n"
                                   "D4\n");
    EXPECT_EQ(list.entries, (Entries{"A,1;say \"hi\"", "B2;two lines", "C3;  spaced  ", "D4"}));
    EXPECT_EQ(list.rows, (std::vector<int>{1, 2, 4, 6}));
    EXPECT_EQ(Big5ToUtf8(list.Place(3)), "quoted.csv 第 6 列 A 欄: ");
}

// A description longer than any label prints is cut, on a character's boundary, and told.
TEST_F(CsvSheet, LongDescriptionsAreCutAndTold) {
    const std::string longText(kLongestDescription - 1, 'x');
    const SheetEntries list = Read("long.csv", "A-1,short\nB-2," + longText + "中文\nC-3," + longText + "xy\n");
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[1], "B-2;" + longText);  // the two bytes of 中 would pass the bound: it goes whole
    EXPECT_EQ(list.entries[2], "C-3;" + longText + "x");
    EXPECT_EQ(list.cutDescriptionRows, (std::vector<int>{2, 3}));
    EXPECT_EQ(Big5ToUtf8(list.CutDescriptionWarning()),
              "long.csv 第 2 列的說明長於 16384 位元組，只保留前 16384 位元組（共 2 列）");
}

TEST_F(CsvSheet, ColumnsJoinedHeaderAndDescription) {
    const std::string text = "品名,料號,批\n螺絲,LOT,7\n墊片,LOT,\n,,\n";
    struct Case { const char* what; SheetChoice choice; Entries entries; };
    const Case cases[] = {
        {"value 1, description 2 by default", {}, {Big5("品名;料號"), Big5("螺絲") + ";LOT", Big5("墊片") + ";LOT"}},
        {"joined 2+3 with a joiner, the empty cell left out, a header row", Columns({2, 3}, 1, "-", true),
         {"LOT-7;" + Big5("螺絲"), "LOT;" + Big5("墊片")}},
        {"in the order given, no joiner, no description", Columns({3, 2}, 0, "", true), {"7LOT", "LOT"}},
        {"a column past the row's end is empty", Columns({2}, 9, "", true), {"LOT", "LOT"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Read("joined.csv", text, c.choice).entries, c.entries) << c.what;
    const SheetEntries joined = Read("joined.csv", text, Columns({2, 3}, 1, "-", true));
    EXPECT_EQ(Big5ToUtf8(joined.Place(1)), "joined.csv 第 3 列 B+C 欄: ");
}

// A malformed file, and a cell that cannot be a list's text, are named by row and column.
TEST_F(CsvSheet, RefusalsNameTheRowAndColumn) {
    struct Case { std::string name; std::string bytes; SheetChoice choice; std::string message; };
    const Case cases[] = {
        {"open.csv", "A1,x\nB2,\"never closed\nC3,y\n", {}, "open.csv 第 2 列: 引號不成對或位置不對，不是有效的 CSV 檔"},
        {"stray.csv", "A1,x\n\"B2\"z,y\n", {}, "stray.csv 第 2 列: 引號不成對或位置不對，不是有效的 CSV 檔"},
        {"binary.csv", std::string("A1,x\nB\0\x01\x02", 9), {}, "binary.csv 第 2 列有 NUL 字元，不是 CSV 文字檔"},
        {"emoji.csv", "A1,x\n\"multi\nline\",y\nC3,😀\n", Columns({1}, 2),
         "emoji.csv 第 2 列 A 欄: 資料含有換行字元"},
        {"emoji2.csv", "A1,x\nB2,\"multi\nline\"\nC3,😀\n", {}, "emoji2.csv 第 3 列 B 欄: 字元 U+1F600 無法以 Big5 表示"},
        {"semicolon.csv", "A;1,x\n", {}, "semicolon.csv 第 1 列 A 欄: 資料含有分號[;]，清單的值不能有分號"},
        {"badutf8.csv", "\xEF\xBB\xBF" "A1,\xC3(\n", {}, "badutf8.csv 第 1 列 B 欄: 不是有效的 UTF-8 文字"},
        // UTF-16: a surrogate out of its pair, high or low, and a byte left over at the end;
        // a pair whole is a character, refused only as Big5 has none.
        {"lone16.csv", std::string("\xFF\xFE" "A\0" ",\0" "\"\0" "x\0" "\n\0" "y\0" "\"\0" "\n\0" "B\0" "\x3D\xD8" "C\0" "\n\0", 26), {},
         "lone16.csv 第 2 列有不成對的 UTF-16 代理字元，不是有效的 UTF-16 文字"},
        {"lowfirst16.csv", std::string("\xFE\xFF" "\0A" "\xDE\x00" "\xD8\x3D" "\0\n", 10), {},
         "lowfirst16.csv 第 1 列有不成對的 UTF-16 代理字元，不是有效的 UTF-16 文字"},
        {"odd16.csv", std::string("\xFF\xFE" "A\0" "\n\0" "B\0" "\n\0" "C", 11), {},
         "odd16.csv 第 3 列的結尾多出一個位元組，不是有效的 UTF-16 文字"},
        {"pair16.csv", std::string("\xFF\xFE" "A\0" ",\0" "\x3D\xD8\x00\xDE" "\n\0", 12), {},
         "pair16.csv 第 1 列 B 欄: 字元 U+1F600 無法以 Big5 表示"},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.name, c.bytes, c.choice), c.message) << c.name;
}

// A file that never ends is refused at the bound, not held until memory runs out.
TEST_F(CsvSheet, AnEndlessFileIsRefusedAtTheBound) {
    const std::string path = Path("endless.csv");
    ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
    try {
        Spreadsheet(path, SheetKind::Csv, "endless.csv");
        ADD_FAILURE() << "read";
    } catch (const AppError& e) {
        EXPECT_EQ(Big5ToUtf8(e.message()), "endless.csv 大於 256 MiB，超過能讀取的上限");
    }
    static_assert(Spreadsheet::kLargestCsv == 256u << 20);
}

// Fields cost nothing unless they are asked for: a row of 64 MiB of commas is 64 million
// empty fields, which held as strings took gigabytes. A row with text only in columns not
// read still heads the sheet.
TEST_F(CsvSheet, FieldsNotAskedForCostNothing) {
    const std::string path = WriteList("commas.csv", std::string(64u << 20, ',') + "\nA1,x\n");
    {
        const MemoryLimit limit(512u << 20);
        const Spreadsheet sheet(path, SheetKind::Csv, "commas.csv");
        const SheetEntries list = sheet.Entries({});
        EXPECT_EQ(list.entries, (Entries{"A1;x"}));
        EXPECT_EQ(list.rows, (std::vector<int>{2}));
        const std::vector<SheetPreviewRow> preview = sheet.Preview({}, 5);
        ASSERT_EQ(preview.size(), 1u);
        EXPECT_EQ(preview[0].cells, (Entries{"A1", "x"}));
    }
    EXPECT_EQ(Read("header.csv", "品名,,批\n,螺絲,7\n,墊片,\n", Columns({2}, 0, "", true)).entries,
              (Entries{Big5("螺絲"), Big5("墊片")}));
}

// A long quoted field is one buffer grown by doubling, not by libcsv's 128 bytes at a time
// (a field of 200 MiB took half a minute, most of it reallocating); it is read past when
// its column is not asked for.
TEST_F(CsvSheet, ALongFieldIsReadInTime) {
    const std::string path = WriteList("long.csv", "A1,x,\"" + std::string(200u << 20, 'y') + "\"\n");
    const std::clock_t start = std::clock();
    {
        const MemoryLimit limit(1536u << 20);
        EXPECT_EQ(Spreadsheet(path, SheetKind::Csv, "long.csv").Entries({}).entries, (Entries{"A1;x"}));
    }
    EXPECT_LT(ProcessorSecondsSince(start), 15 * kInstrumentedSlowdown);
}

TEST(SpreadsheetKinds, ByExtensionInAnyLetterCase) {
    EXPECT_EQ(SpreadsheetKind("a/list.CSV"), SheetKind::Csv);
    EXPECT_EQ(SpreadsheetKind("list.Tsv"), SheetKind::Tsv);
    EXPECT_EQ(SpreadsheetKind("book.XLSX"), SheetKind::Xlsx);
    EXPECT_EQ(SpreadsheetKind("list.txt"), std::nullopt);
    EXPECT_EQ(SpreadsheetKind("book.xlsx.txt"), std::nullopt);
    EXPECT_EQ(SpreadsheetKind("csv"), std::nullopt);
}

TEST(CellNumbers, ShownAsASpreadsheetShowsThem) {
    struct Case { const char* stored; const char* shown; };
    const Case cases[] = {
        {"12345", "12345"},        {"12345.0", "12345"},     {"-0", "0"},           {"1.5", "1.5"},
        {"1234.5599999999999", "1234.56"}, {"0.1", "0.1"},   {"1E+20", "1E+20"},    {"1.5e-7", "1.5E-07"},
        {"123456789012", "123456789012"},  {"text", "text"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberAsShown(c.stored), c.shown) << c.stored;
}

// Part numbers kept with leading zeros, and fixed decimals; other formats stay general.
TEST(CellNumbers, ZerosAndDecimalsOfTheirFormat) {
    struct Case { const char* code; const char* stored; const char* shown; };
    const Case cases[] = {
        {"00000", "123", "00123"},   {"00000", "1234567", "1234567"}, {"0", "2.5", "3"},  {"0.00", "1.5", "1.50"},
        {"000.0", "-7.25", "-007.3"}, {"General", "12345", "12345"},   {"yyyy-mm-dd", "46000", "46000"},
        {"0%", "0.5", "0.5"},         {"00000", "LOT", "LOT"},        {"0.", "3", "3"}, {"0", "-0.4", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberAsShown(c.stored, NumberLookOf(c.code)), c.shown) << c.code << " " << c.stored;
    EXPECT_EQ(BuiltInNumberLook(2), NumberLookOf("0.00"));
    EXPECT_EQ(BuiltInNumberLook(14), NumberLook{});  // a date: shown as its serial number
}

TEST(ColumnLists, AsTheCommandLineGivesThem) {
    struct Case { const char* text; std::vector<int> value; int description; };
    const Case good[] = {{"1", {1}, 0}, {"2,5", {2}, 5}, {"2+3,5", {2, 3}, 5}, {"3+1+2", {3, 1, 2}, 0}, {"16384,1", {16384}, 1}};
    for (const Case& c : good) {
        SheetChoice choice;
        ASSERT_TRUE(ParseColumnList(c.text, choice)) << c.text;
        EXPECT_EQ(choice.valueColumns, c.value) << c.text;
        EXPECT_EQ(choice.descriptionColumn, c.description) << c.text;
    }
    for (const char* bad : {"", "0", "A", "2+", "+2", "2,", "2,3,4", "2,3+4", "16385", "1 ,2", "-1"}) {
        SheetChoice choice;
        EXPECT_FALSE(ParseColumnList(bad, choice)) << bad;
        EXPECT_EQ(choice, SheetChoice{}) << bad;
    }
}
