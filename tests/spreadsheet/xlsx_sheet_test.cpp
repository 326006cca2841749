#include <gtest/gtest.h>

#include <ctime>

#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/xlsx_workbook.h"
#include "support/memory_limit.h"
#include "support/processor_time.h"
#include "support/test_folder.h"
#include "support/workbook_writer.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

using Entries = std::vector<std::string>;

const char* const kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Only" sheetId="1" r:id="rId7"/></sheets></workbook>)";
const char* const kRelations =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/only.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
</Relationships>)";

class XlsxSheet : public TestFolder, public testing::Test {
protected:
    std::string Book(const std::string& name, const WorkbookSheets& sheets) const {
        const std::string path = Path(name);
        const std::string failure = WriteWorkbook(path, sheets);
        EXPECT_EQ(failure, "");
        return path;
    }
    std::string Zip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parts) const {
        const std::string path = Path(name);
        EXPECT_EQ(WriteZip(path, parts), "");
        return path;
    }
    static SheetEntries Read(const std::string& path, const SheetChoice& choice = {}) {
        return Spreadsheet(path, SheetKind::Xlsx, "book.xlsx").Entries(choice);
    }
    static std::string Refusal(const std::string& path, const SheetChoice& choice = {}) {
        try {
            Read(path, choice);
        } catch (const AppError& e) {
            return Big5ToUtf8(e.message());
        }
        return "read";
    }
};

SheetChoice Sheet(const std::string& name, bool header = false) {
    SheetChoice choice;
    choice.sheet = name;
    choice.header = header;
    return choice;
}

}  // namespace

// A workbook as a library writes it: text in the shared strings, numbers as numbers.
TEST_F(XlsxSheet, SharedStringsAndNumbersAsShown) {
    const std::string path = Book("stock.xlsx", {
        {"封面", {{std::string("COVER"), std::string("首頁")}}},
        {"庫存", {{std::string("料號"), std::string("品名")},
                  {std::string("A-1"), std::string("螺絲")},
                  {12345.0, std::string("整數")},
                  {1.5, 1234.56},
                  {{}, std::string("沒有值")},
                  {FormattedNumber{42, "00000"}, FormattedNumber{3, "0.00"}},
                  {},
                  {std::string("Z-9"), {}}}},
    });
    EXPECT_EQ(Read(path).entries, (Entries{"COVER;" + Big5("首頁")}));
    const SheetEntries list = Read(path, Sheet("庫存", true));
    EXPECT_EQ(list.entries, (Entries{"A-1;" + Big5("螺絲"), "12345;" + Big5("整數"), "1.5;1234.56",
                                     ";" + Big5("沒有值"), "00042;3.00", "Z-9"}));
    EXPECT_EQ(list.rows, (std::vector<int>{2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(Big5ToUtf8(list.Place(5)), "book.xlsx 工作表「庫存」 第 8 列 A 欄: ");
    EXPECT_EQ(Spreadsheet(path, SheetKind::Xlsx, "book.xlsx").SheetNames(), (Entries{"封面", "庫存"}));
    EXPECT_EQ(Read(path, Sheet("封面")).entries, Read(path).entries);
    const std::vector<SheetPreviewRow> preview = Spreadsheet(path, SheetKind::Xlsx, "b").Preview("庫存", 3);
    ASSERT_EQ(preview.size(), 3u);
    EXPECT_EQ(preview[2].row, 3);
    EXPECT_EQ(preview[2].cells, (Entries{"12345", Big5("整數")}));
}

TEST_F(XlsxSheet, SheetsByNameInAnyLetterCase) {
    const std::string path = Book("named.xlsx", {{"First", {{std::string("F1")}}}, {"Labels", {{std::string("L1")}}}});
    EXPECT_EQ(Read(path, Sheet("labels")).entries, (Entries{"L1"}));
    EXPECT_EQ(Refusal(path, Sheet("Missing")), "book.xlsx 沒有名為「Missing」的工作表（有: First、Labels）");
}

// The first sheet is the first the spreadsheet shows: a hidden one is read only by its name.
TEST_F(XlsxSheet, AHiddenSheetIsNotTheFirst) {
    const std::string workbook =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>
<sheet name="Lookup" sheetId="1" state="hidden" r:id="rId1"/><sheet name="Labels" sheetId="2" r:id="rId2"/></sheets></workbook>)";
    const std::string relations =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>
</Relationships>)";
    const auto sheet = [](const char* value) {
        return std::string("<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>") + value +
               "</t></is></c></row></sheetData></worksheet>";
    };
    const std::string path = Zip("hidden.xlsx", {{"xl/workbook.xml", workbook},
                                                 {"xl/_rels/workbook.xml.rels", relations},
                                                 {"xl/worksheets/sheet1.xml", sheet("HIDDEN")},
                                                 {"xl/worksheets/sheet2.xml", sheet("SHOWN")}});
    EXPECT_EQ(Read(path).entries, (Entries{"SHOWN"}));
    EXPECT_EQ(Spreadsheet(path, SheetKind::Xlsx, "b").FirstSheet(), "Labels");
    EXPECT_EQ(Read(path, Sheet("Lookup")).entries, (Entries{"HIDDEN"}));
}

// Parts a library may write otherwise: inline strings, rich text with a phonetic guide,
// booleans, cells and rows without references, targets from the package's root.
TEST_F(XlsxSheet, InlineAndRichStrings) {
    const std::string sheet =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="2"><c r="A2" t="inlineStr"><is><t>IN-1</t></is></c><c r="C2" t="s"><v>0</v></c></row>
<row><c t="b"><v>1</v></c><c t="str"><f>A1</f><v>formula text</v></c></row>
</sheetData></worksheet>)";
    const std::string strings =
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1">
<si><r><t>漢</t></r><r><rPr><b/></rPr><t xml:space="preserve">字 </t></r><rPh sb="0" eb="1"><t>かん</t></rPh></si></sst>)";
    const std::string path = Zip("inline.xlsx", {{"xl/workbook.xml", kWorkbook},
                                                 {"xl/_rels/workbook.xml.rels", kRelations},
                                                 {"xl/worksheets/only.xml", sheet},
                                                 {"xl/strings.xml", strings}});
    SheetChoice choice;
    choice.descriptionColumn = 3;
    const SheetEntries list = Read(path, choice);
    EXPECT_EQ(list.entries, (Entries{"IN-1;" + Big5("漢字 "), "TRUE"}));
    EXPECT_EQ(list.rows, (std::vector<int>{2, 3}));
    choice.descriptionColumn = 2;
    EXPECT_EQ(Read(path, choice).entries[1], "TRUE;formula text");
}

// What is no workbook, or a damaged one, is refused naming the file and what is wrong; a part
// that would unpack to more than the bound is refused before it is unpacked.
TEST_F(XlsxSheet, MalformedAndOversizedWorkbooksAreRefused) {
    const std::string sheetPart = "xl/worksheets/only.xml";
    const std::string noZip = WriteList("text.xlsx", "A1,x\n");
    EXPECT_EQ(Refusal(noZip).rfind("book.xlsx 不是 .xlsx 活頁簿（無法當作 zip 檔讀取: ", 0), 0u) << Refusal(noZip);
    const std::string noBook = Zip("nobook.xlsx", {{"content.xml", "<x/>"}});
    EXPECT_EQ(Refusal(noBook), "book.xlsx 不是 .xlsx 活頁簿（沒有 xl/workbook.xml）");
    const std::string broken = Zip("broken.xlsx", {{"xl/workbook.xml", kWorkbook},
                                                   {"xl/_rels/workbook.xml.rels", kRelations},
                                                   {sheetPart, "<worksheet><sheetData><row><c><v>1</v></row>"}});
    EXPECT_EQ(Refusal(broken).rfind("book.xlsx 的 xl/worksheets/only.xml 不是有效的 XML（第 1 行: ", 0), 0u)
        << Refusal(broken);
    const std::string badString = Zip("badstring.xlsx", {{"xl/workbook.xml", kWorkbook},
                                                         {"xl/_rels/workbook.xml.rels", kRelations},
                                                         {sheetPart, "<worksheet><sheetData><row r=\"4\"><c t=\"s\"><v>9</v></c></row></sheetData></worksheet>"}});
    EXPECT_EQ(Refusal(badString), "book.xlsx 工作表「Only」 第 4 列: 儲存格指向不存在的共用字串");

    // A quarter of a gigabyte of blanks packs into a few hundred kilobytes.
    const std::string bomb = Path("bomb.xlsx");
    const char* script =
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    z.writestr('xl/workbook.xml', sys.argv[2])\n"
        "    z.writestr('xl/_rels/workbook.xml.rels', sys.argv[3])\n"
        "    with z.open('xl/worksheets/only.xml', 'w', force_zip64=True) as part:\n"
        "        part.write(b'<worksheet><sheetData>')\n"
        "        for _ in range(260):\n"
        "            part.write(b' ' * (1 << 20))\n"
        "        part.write(b'</sheetData></worksheet>')\n";
    ASSERT_EQ(RunPython(script, {QString::fromStdString(bomb), QString::fromUtf8(kWorkbook), QString::fromUtf8(kRelations)}, {}),
              "");
    EXPECT_EQ(Refusal(bomb), "book.xlsx 的 xl/worksheets/only.xml 解壓後大於 256 MiB，超過能讀取的上限");
    static_assert(XlsxWorkbook::kLargestSheet == 256ull << 20);
}

// A refusal names what the part holds: a row number past an int as written, and an entity
// no DTD of the part declares (Qt passes it over, and the cell would read short).
TEST_F(XlsxSheet, RowsAndEntitiesAreNamedAsWritten) {
    const auto sheet = [](const std::string& head, const std::string& row, const std::string& text) {
        return head + "<worksheet><sheetData><row" + row + "><c t=\"inlineStr\"><is><t>" + text +
               "</t></is></c></row></sheetData></worksheet>";
    };
    const std::string external = "<!DOCTYPE worksheet SYSTEM \"sheet.dtd\">";
    struct Case { std::string sheet; std::string strings; std::string message; };
    const Case cases[] = {
        {sheet("", " r=\"2147483648\"", "A"), "", "book.xlsx 工作表「Only」 第 2147483648 列: 列號超出工作表的範圍"},
        {sheet("", " r=\"1048577\"", "A"), "", "book.xlsx 工作表「Only」 第 1048577 列: 列號超出工作表的範圍"},
        {sheet("", " r=\"0\"", "A"), "", "book.xlsx 工作表「Only」 第 0 列: 列號超出工作表的範圍"},
        {sheet(external, "", "A&amp;B&xx;"), "", "book.xlsx 的 xl/worksheets/only.xml 第 1 行有未宣告的實體 &xx;，無法讀取"},
        {"<worksheet><sheetData><row><c t=\"s\"><v>0</v></c></row></sheetData></worksheet>",
         external + "<sst><si><t>A&ent;</t></si></sst>", "book.xlsx 的 xl/strings.xml 第 1 行有未宣告的實體 &ent;，無法讀取"},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> parts{
            {"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kRelations}, {"xl/worksheets/only.xml", c.sheet}};
        if (!c.strings.empty()) parts.emplace_back("xl/strings.xml", c.strings);
        EXPECT_EQ(Refusal(Zip("named.xlsx", parts)), c.message) << c.sheet;
    }
    EXPECT_EQ(Read(Zip("amp.xlsx", {{"xl/workbook.xml", kWorkbook},
                                    {"xl/_rels/workbook.xml.rels", kRelations},
                                    {"xl/worksheets/only.xml", sheet(external, "", "A&amp;B&#x4E2D;")}}))
                  .entries,
              (Entries{"A&B" + Big5("中")}));
}

// A shared string is stored once and may be named by every cell: one of 60 MiB named by a
// hundred rows packs into some tens of kilobytes, and read it took gigabytes and minutes.
// What the cells draw from the shared strings is bound for the whole sheet, before a cell
// is copied, whichever column the string lies in.
TEST_F(XlsxSheet, SharedStringsAreBoundByWhatTheCellsDraw) {
    const char* script =
        "import sys, zipfile\n"
        "column = sys.argv[4]\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    z.writestr('xl/workbook.xml', sys.argv[2])\n"
        "    z.writestr('xl/_rels/workbook.xml.rels', sys.argv[3])\n"
        "    with z.open('xl/strings.xml', 'w', force_zip64=True) as part:\n"
        "        part.write(b'<sst><si><t>V</t></si><si><t>')\n"
        "        for _ in range(60):\n"
        "            part.write(b'L' * (1 << 20))\n"
        "        part.write(b'</t></si></sst>')\n"
        "    rows = ''.join('<row r=\"%d\"><c r=\"A%d\" t=\"s\"><v>0</v></c><c r=\"%s%d\" t=\"s\"><v>1</v></c></row>'\n"
        "                   % (r, r, column, r) for r in range(1, 101))\n"
        "    z.writestr('xl/worksheets/only.xml', '<worksheet><sheetData>' + rows + '</sheetData></worksheet>')\n";
    struct Case { const char* column; SheetChoice choice; };
    const Case cases[] = {{"B", {}}, {"C", {"", {3}, "", 1, false}}, {"D", {}}};  // description, value, neither
    for (const Case& c : cases) {
        const std::string path = Path(std::string("drawn") + c.column + ".xlsx");
        ASSERT_EQ(RunPython(script, {QString::fromStdString(path), QString::fromUtf8(kWorkbook), QString::fromUtf8(kRelations),
                                     QString::fromLatin1(c.column)}, {}),
                  "");
        const std::clock_t start = std::clock();
        {
            const MemoryLimit limit(1536u << 20);
            EXPECT_EQ(Refusal(path, c.choice),
                      "book.xlsx 工作表「Only」 第 5 列: 儲存格取用的共用字串合計大於 256 MiB，超過能讀取的上限")
                << c.column;
        }
        EXPECT_LT(ProcessorSecondsSince(start), 25 * kInstrumentedSlowdown) << c.column;
    }
    static_assert(XlsxWorkbook::kLargestSharedText == 256ull << 20);
}
