#include <gtest/gtest.h>

#include <algorithm>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "commandline/labels_command.h"
#include "support/labels_run.h"
#include "support/pdf_pages.h"
#include "support/test_folder.h"
#include "support/thread_start_failure.h"
#include "symbology/entry_file.h"
#include "text/big5.h"

namespace {

class SheetCommand : public testing::Test, protected TestFolder {};

}  // namespace

TEST_F(SheetCommand, Big5ListBecomesAPdfWhoseLabelsScanInListOrder) {
    // Unsorted, CR LF, Chinese descriptions, a blank value and a lower-case value.
    const std::string list = Utf8ToBig5("Z-9;最後\r\nb-2;小寫\r\n ;空白\r\nA-1;螺絲\r\n");
    const std::string pdf = Path("sheet.pdf");
    const Outcome run = Labels({"--dpi", "300", "--title", "倉庫", "-o", pdf, WriteList("list.txt", list)});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote 4 entries on 1 page to " + pdf + "\n");
    EXPECT_EQ(PdfPageSymbols(pdf, 1, 300), (std::set<std::string>{"A-1", "+B-2", "Z-9"}));

    const Outcome basic = Labels({"--basic", "--narrow", "2", "-o", pdf, WriteList("list.txt", list)});
    ASSERT_EQ(basic.code, 0) << basic.err;
    EXPECT_EQ(PdfPageSymbols(pdf, 1, 300), (std::set<std::string>{"A-1", "B-2", "Z-9"}));
}

TEST_F(SheetCommand, LongListsRunOntoFurtherPages) {
    std::string list;
    for (int i = 0; i < 130; ++i) list.append("P").append(std::to_string(1000 + i)).append("\n");
    const std::string pdf = Path("long.pdf");
    const Outcome run = Labels({"--dpi", "300", "-o", pdf, WriteList("long.txt", list)});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote 130 entries on 3 pages to " + pdf + "\n");  // 57 a page
    EXPECT_EQ(PdfPageSymbols(pdf, 3, 300).size(), 130u - 114u);
}

TEST_F(SheetCommand, RefusalsWriteNoFile) {
    const std::string pdf = Path("refused.pdf");
    struct Case { std::vector<std::string> args; int code; std::string err; };  // $LIST: the list's path
    const Case cases[] = {
        // An entry is named by its line in the file, not by its place in sorted order
        // (A, ABCDEFGHIJK, B), nor by the first line that sorts there.
        {{WriteList("long-entry.txt", "A\nB\nABCDEFGHIJK\n")}, 1, "$LIST:3: 資料過長.\n"},
        {{WriteList("long-first.txt", "ZZZZZZZZZZZZ\nA\nB\nC\n")}, 1, "$LIST:1: 資料過長.\n"},
        {{"--basic", WriteList("star.txt", "A*B\n")}, 1, "$LIST:1: 資料含有控制字元[*].\n"},
        // Warnings, not errors: no full stop.
        {{WriteList("empty.txt", "")}, 1, "沒有資料\n"},
        {{WriteList("blank.txt", " ;x\n\n")}, 1, "沒有可印製條碼資料\n"},
        {{"--paper", "A6", "--narrow", "5", "--max-chars", "22", WriteList("one.txt", "A\n")}, 1, "Division by zero.\n"},
        // Narrow bars would vanish; a label wider than the paper would be cut.
        {{"--dpi", "101", WriteList("one.txt", "A\n")}, 1, "印表機解析度 101 dpi 過低，細線寬度 3 至少需要 102 dpi.\n"},
        {{"--dpi", "126", "--narrow", "2", WriteList("one.txt", "A\n")}, 1,
         "印表機解析度 126 dpi 過低，細線寬度 2 至少需要 127 dpi.\n"},
        {{"--paper", "B6", "--max-chars", "22", WriteList("wide.txt", "A\nABCDEFGHIJKLMNOPQRSTUV;x\n")}, 1,
         "$LIST:2: 資料 ABCDEFGHIJKLMNOPQRSTUV 的條碼太寬，紙張放不下.\n"},
        {{"--paper", "B6", "--max-chars", "22", WriteList("wide-first.txt", "ZABCDEFGHIJKLMNOPQRSTU;x\nA\n")}, 1,
         "$LIST:1: 資料 ZABCDEFGHIJKLMNOPQRSTU 的條碼太寬，紙張放不下.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-o", pdf};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Labels(args);
        std::string err = c.err;
        if (const std::size_t at = err.find("$LIST"); at != std::string::npos) err.replace(at, 5, c.args.back());
        EXPECT_EQ(run.code, c.code) << c.args.back();
        EXPECT_EQ(run.err, err) << c.args.back();
        EXPECT_FALSE(std::filesystem::exists(pdf)) << c.args.back();
    }
}

TEST_F(SheetCommand, BadOptionsAndUnreadableFilesExitTwo) {
    const std::string list = WriteList("ok.txt", "A\n");
    const std::vector<std::vector<std::string>> cases = {
        {"--narrow", "6", list},
        {"--height", "75", list},
        {"--max-chars", "0", list},
        {"--paper", "Napkin", list},
        {"--frobnicate", list},
        {"-o"},
        {list, list},
        {Path("no-such-list.txt")},
        {"-o", Path("no-such-dir/x.pdf"), list},
        {"--title", "😀", list},
    };
    for (const auto& args : cases) {
        const Outcome run = Labels(args);
        EXPECT_EQ(run.code, 2) << args.front();
        EXPECT_NE(run.err, "") << args.front();
    }
}

TEST_F(SheetCommand, StandardInputAndOutputStandForFileAndPdf) {
    const Outcome run = Labels({"--dpi", "300", "-o", "-", "-"}, "B-2\nA-1\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "wrote 2 entries on 1 page to standard output\n");
    ASSERT_EQ(run.out.rfind("%PDF-", 0), 0u);
    const std::string pdf = WriteList("from-stdout.pdf", run.out);
    EXPECT_EQ(PdfPageSymbols(pdf, 1, 300), (std::set<std::string>{"A-1", "B-2"}));

    // A file named "-" is still reachable as ./-.
    EXPECT_EQ(Labels({"-o", "-", "./-"}).code, 2);
}

TEST_F(SheetCommand, AStandardOutputThatRefusesThePdfIsAnError) {
    // A stream that takes a few bytes and then fails, as a full disk or a closed pipe does.
    class FillingBuffer : public std::stringbuf {
    protected:
        std::streamsize xsputn(const char* data, std::streamsize size) override {
            if (taken_ + size > 1000) return 0;
            taken_ += size;
            return std::stringbuf::xsputn(data, size);
        }
        int_type overflow(int_type) override { return traits_type::eof(); }

    private:
        std::streamsize taken_ = 0;
    };
    // Two entries go out in one write; two thousand, on many pages, through the join of parts.
    for (int entries : {2, 2000}) {
        std::string list;
        for (int i = 0; i < entries; ++i) list.append("E").append(std::to_string(i)).append("\n");
        std::istringstream in(list);
        FillingBuffer buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        EXPECT_EQ(RunLabelsCommand({"-o", "-", "-"}, in, out, err, {}), 2) << entries;
        // With the reason the stream gives, whatever it is.
        const std::string said = err.str();
        EXPECT_EQ(said.rfind("varrick-labels: cannot write the PDF to standard output (", 0), 0u) << entries << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST_F(SheetCommand, AUtf8ListPrintsTheSameLabelsAsItsBig5Twin) {
    const std::string utf8 = "Z-9;最後\r\nb-2;小寫\r\nA-1;螺絲 M3\r\n";
    std::vector<QImage> pages;
    const struct { std::string bytes; std::vector<std::string> options; } lists[] = {
        {Utf8ToBig5(utf8), {}},
        {utf8, {}},
        {"\xEF\xBB\xBF" + utf8, {}},
        {utf8, {"--encoding", "utf-8"}},
    };
    for (const auto& list : lists) {
        const std::string pdf = Path("twin.pdf");
        std::vector<std::string> args = {"--dpi", "300", "-o", pdf, WriteList("twin.txt", list.bytes)};
        args.insert(args.begin(), list.options.begin(), list.options.end());
        const Outcome run = Labels(args);
        ASSERT_EQ(run.code, 0) << run.err;
        pages.push_back(RenderPdfPage(pdf, 1, 150));
        ASSERT_FALSE(pages.back().isNull());
    }
    for (std::size_t i = 1; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i] == pages[0]) << "list " << i << " prints differently";  // captions included

    // Forced Big5, the UTF-8 bytes are taken as they stand: other captions.
    const std::string pdf = Path("twin.pdf");
    ASSERT_EQ(Labels({"--encoding", "big5", "--dpi", "300", "-o", pdf, WriteList("twin.txt", utf8)}).code, 0);
    EXPECT_FALSE(RenderPdfPage(pdf, 1, 150) == pages[0]);
}

TEST_F(SheetCommand, PathsInMessagesAreShownAsTyped) {
    const std::string list = WriteList("ok.txt", "A\n");
    struct Case { std::vector<std::string> args; std::string err; };
    const Case cases[] = {
        {{"-o", "x.pdf", "不存在.txt"}, "varrick-labels: 無法開啟檔案 不存在.txt (No such file or directory)\n"},
        {{"-o", "x.pdf", "😀/清單.txt"}, "varrick-labels: 無法開啟檔案 😀/清單.txt (No such file or directory)\n"},
        {{"-o", "沒有這個資料夾/標籤.pdf", list},
         "varrick-labels: 無法寫入檔案 沒有這個資料夾/標籤.pdf (No such file or directory)\n"},
    };
    for (const Case& c : cases) {
        const Outcome run = Labels(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(SheetCommand, AnOutputThatIsTheListItselfIsRefusedBeforeAnythingIsWritten) {
    const std::string list = WriteList("same.txt", "A1;one\nB2;two\n");
    struct Case { std::string output; std::string why; };
    const Case cases[] = {
        {list, "the same path"},
        {Path("./same.txt"), "another path to it"},
        {Path("link.txt"), "a link to it"},
    };
    std::filesystem::create_hard_link(list, Path("link.txt"));
    for (const Case& c : cases) {
        const Outcome run = Labels({"-o", c.output, list});
        EXPECT_EQ(run.code, 2) << c.why;
        EXPECT_EQ(run.err, "varrick-labels: the output " + c.output + " is the list FILE itself; nothing written\n")
            << c.why;
        std::ifstream kept(list, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "A1;one\nB2;two\n") << c.why;
    }
}

TEST_F(SheetCommand, ANulByteEndsTheListWithAWarningNamingItsLine) {
    const std::string list = WriteList("nul.txt", std::string("A1;one\nB2;t\0wo\nC3;three\n", 24));
    const std::string pdf = Path("nul.pdf");
    const Outcome run = Labels({"-o", pdf, list});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "varrick-labels: " + list + ": " + Big5ToUtf8(NulEndWarning(2)) + "\n");
    EXPECT_EQ(run.out, "wrote 2 entries on 1 page to " + pdf + "\n");
}

// Labels that scan alike are a warning: every one is printed, and the run succeeds.
TEST_F(SheetCommand, ValuesThatRepeatAreNamedOnStandardErrorAndStillPrinted) {
    const std::string list = WriteList("repeats.txt", "A1;box\nB2\nA1;bag\nb2\nC3\n");
    const std::string pdf = Path("repeats.pdf");
    struct Case {
        std::vector<std::string> options;
        std::string err;
        std::set<std::string> read;
    };
    const Case cases[] = {
        {{}, "varrick-labels: " + list + ": 1 個條碼值重複（共 2 筆）：A1（2 筆）\n",
         {"A1", "B2", "+B2", "C3"}},
        // The basic edition upper-cases b2 into B2.
        {{"--basic"}, "varrick-labels: " + list + ": 2 個條碼值重複（共 4 筆）：A1（2 筆）、B2（2 筆）\n",
         {"A1", "B2", "C3"}},
        {{"--no-duplicate-warning"}, "", {"A1", "B2", "+B2", "C3"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--dpi", "300", "-o", pdf, list});
        const Outcome run = Labels(args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "wrote 5 entries on 1 page to " + pdf + "\n");
        EXPECT_EQ(PdfPageSymbols(pdf, 1, 300), c.read);
    }
}

TEST_F(SheetCommand, ADescriptionOfMegabytesIsCutWithAWarningNamingItsLine) {
    const std::string list = WriteList("long.txt", "A1;one\nB2;" + std::string(8 << 20, 'x') + "\nC3\n");
    const std::string pdf = Path("long.pdf");
    const Outcome run = Labels({"-o", pdf, list});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "varrick-labels: " + list + ": 第2行的說明長於 16384 位元組，只保留前 16384 位元組\n");
    EXPECT_EQ(run.out, "wrote 3 entries on 1 page to " + pdf + "\n");
}

TEST_F(SheetCommand, ThreadsThatCannotStartAreAnErrorWithAndWithoutVerifyWhereTheRunNeedsThem) {
    const std::string two = WriteList("two.txt", "A1\nB2\n");
    std::string lines;
    for (int i = 0; i < 600; ++i) lines.append("K").append(std::to_string(1000 + i)).append("\n");
    const std::string pages = WriteList("pages.txt", lines);  // parts enough for a thread each
    // Two labels make one page, written on the calling thread; reading back and a PDF in
    // parts take threads of their own.
    struct Case { std::vector<std::string> mode; std::string list; bool threads; };
    const Case cases[] = {
        {{}, two, false},
        {{}, pages, true},
        {{"--verify"}, two, true},
    };
    for (const Case& c : cases) {
        if (c.list == pages && std::thread::hardware_concurrency() < 2) continue;  // one core writes one part
        std::filesystem::remove(Path("x.pdf"));
        std::vector<std::string> args = c.mode;
        args.insert(args.end(), {"-o", Path("x.pdf"), c.list});
        Outcome run;
        {
            const ThreadsCannotStart noThreads;
            run = Labels(args);
        }
        const std::string name = c.mode.empty() ? c.list : c.mode.front();
        if (!c.threads) {
            EXPECT_EQ(run.code, 0) << name << ": " << run.err;
            EXPECT_TRUE(std::filesystem::exists(Path("x.pdf"))) << name;
            continue;
        }
        EXPECT_EQ(run.code, 2) << name;
        EXPECT_EQ(run.err.rfind("varrick-labels: 無法啟動執行緒 (", 0), 0u) << name << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(Path("x.pdf"))) << name;
    }
}

// TSPL2 and EPL2 go where ZPL II goes, by the output's name or --format, and the page's
// refusals hold for them as they are.
TEST_F(SheetCommand, TsplAndEplGoWhereZplGoesAndAreRefusedAsThePageIs) {
    const std::string list = WriteList("list.txt", "B-2;" + Big5("二") + "\nA-1\n");
    const std::string tspl = Path("labels.tspl");
    const Outcome run = Labels({"--verify", "--narrow", "2", "-o", tspl, list});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "verified 2 labels: all read back\nwrote 2 entries as 2 labels in TSPL2 to " + tspl + "\n");
    std::ifstream in(tspl, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // In list order, on 8 dots a millimetre: 0.2 mm is 2 dots.
    EXPECT_EQ(written.rfind("SIZE ", 0), 0u);
    EXPECT_LT(written.find(",\"39S\",61,0,0,2,6,\"A-1\"\r\n"), written.find(",\"B-2\"\r\n"));

    const Outcome out = Labels({"--format", "epl", "--dpi", "300", "-o", "-", list});
    ASSERT_EQ(out.code, 0) << out.err;
    EXPECT_EQ(out.err, "wrote 2 entries as 2 labels in EPL2 to standard output\n");
    EXPECT_NE(out.out.find(",0,3,4,12,90,N,\"A-1\"\n"), std::string::npos);  // 0.3 mm at 300 dpi

    const std::string refused = Path("refused.epl");
    const std::string long_ = WriteList("long.txt", "A1;" + Big5("很長很長很長很長很長很長很長很長的說明") + "\n");
    const Outcome caption = Labels({"--stock", "Avery L7651", "-o", refused, long_});
    EXPECT_EQ(caption.code, 1);
    EXPECT_NE(caption.err.find("放不進 Avery L7651 的標籤"), std::string::npos) << caption.err;
    EXPECT_FALSE(std::filesystem::exists(refused));
    const Outcome wide = Labels({"--dpi", "600", "--narrow", "5", "-o", refused, list});
    EXPECT_EQ(wide.code, 1);
    EXPECT_EQ(wide.err, "細線寬度 12 點超過 EPL2 條碼的上限 10 點.\n");
    EXPECT_FALSE(std::filesystem::exists(refused));
}

TEST_F(SheetCommand, ZplGoesWhereThePdfWouldAndIsRefusedAsThePageIs) {
    const std::string list = WriteList("list.txt", "B-2;" + Big5("二") + "\nA-1\n");
    const std::string zpl = Path("labels.zpl");
    const Outcome run = Labels({"--verify", "--narrow", "2", "-o", zpl, list});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "verified 2 labels: all read back\nwrote 2 entries as 2 labels in ZPL II to " + zpl + "\n");
    std::ifstream in(zpl, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // In list order, on 8 dots a millimetre: 0.2 mm is 2 dots. Before the first format
    // only the downloads of the glyphs its caption recalls.
    const std::size_t first = written.find("^XA");
    ASSERT_NE(first, std::string::npos);
    std::istringstream downloads(written.substr(0, first));
    for (std::string line; std::getline(downloads, line);) EXPECT_EQ(line.rfind("~DGR:", 0), 0u) << line;
    EXPECT_LT(written.find("^BY2,3.0^B3N,N,61,N,N^FDA-1^FS"), written.find("^FDB-2^FS"));

    const Outcome out = Labels({"--format", "zpl", "--dpi", "300", "-o", "-", list});
    ASSERT_EQ(out.code, 0) << out.err;
    EXPECT_EQ(out.err, "wrote 2 entries as 2 labels in ZPL II to standard output\n");
    EXPECT_NE(out.out.find("^BY4,3.0^B3N,N,90,N,N^FDA-1^FS"), std::string::npos);  // 0.3 mm at 300 dpi

    // The page's refusals hold for ZPL, which writes nothing then: a caption too wide for
    // its label, and a narrow element wider than the printer's Code 39 can draw.
    const std::string refused = Path("refused.zpl");
    const std::string long_ = WriteList("long.txt", "A1;" + Big5("很長很長很長很長很長很長很長很長的說明") + "\n");
    const Outcome caption = Labels({"--stock", "Avery L7651", "-o", refused, long_});
    EXPECT_EQ(caption.code, 1);
    EXPECT_EQ(caption.err, long_ + ":1: 資料 A1 的說明文字寬 63.94 mm，放不進 Avery L7651 的標籤（38.1 x 21.2 mm）；"
                                   "請減少說明或標題的字元.\n");
    EXPECT_FALSE(std::filesystem::exists(refused));
    const Outcome wide = Labels({"--dpi", "600", "--narrow", "5", "-o", refused, list});
    EXPECT_EQ(wide.code, 1);
    EXPECT_EQ(wide.err, "細線寬度 12 點超過 ZPL 條碼的上限 10 點.\n");
    EXPECT_FALSE(std::filesystem::exists(refused));
}
