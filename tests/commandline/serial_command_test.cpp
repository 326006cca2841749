// varrick-labels --serial: a numbered run laid out instead of FILE.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "commandline/labels_command.h"
#include "commandline/labels_options.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/page_fixture.h"
#include "support/pdf_pages.h"
#include "support/template_database.h"
#include "support/test_folder.h"
#include "text/big5.h"

namespace {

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

std::set<std::string> Scanned(const std::string& pdf, int page) {
    const QImage image = RenderPdfPage(pdf, page, 300);
    EXPECT_FALSE(image.isNull());
    const std::vector<std::string> found = DecodeSymbols(image);
    return {found.begin(), found.end()};
}

std::set<std::string> Numbered(const char* prefix, int first, int last, int step = 1, int width = 4) {
    std::set<std::string> values;
    for (int n = first; step > 0 ? n <= last : n >= last; n += step) {
        const std::string digits = std::to_string(n);
        values.insert(prefix + std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits);
    }
    return values;
}

class SerialCommand : public testing::Test, protected TestFolder {};

}  // namespace

TEST_F(SerialCommand, ARunOnTheGridScansAsItsNumbersPageByPage) {
    const std::string pdf = Path("run.pdf");
    const Outcome run = Labels({"--dpi", "300", "--serial", "LOT-####", "--from", "1", "--to", "60", "-o", pdf});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote 60 entries on 2 pages to " + pdf + "\n");  // 57 a page
    EXPECT_EQ(Scanned(pdf, 1), Numbered("LOT-", 1, 57));
    EXPECT_EQ(Scanned(pdf, 2), Numbered("LOT-", 58, 60));

    // Counting down by 7 with a description, in the basic edition, each label read back first.
    const Outcome down = Labels({"--basic", "--verify", "--dpi", "300", "--serial", "b-###", "--from", "100", "--to", "1",
                             "--step", "-7", "--describe", "箱 ###", "-o", pdf});
    ASSERT_EQ(down.code, 0) << down.err;
    EXPECT_EQ(down.out, "verified 15 labels: all read back\nwrote 15 entries on 1 page to " + pdf + "\n");
    EXPECT_EQ(Scanned(pdf, 1), Numbered("B-", 2, 100, 7, 3));
}

TEST_F(SerialCommand, ARunOnLabelStockIsVerifiedWithItsCheckCharacterAndWritten) {
    if (StockCatalogue(StockFolders()).Search("Avery L7160").empty())
        return MissingTemplates("the templates in libglabels-3.0/templates");
    const std::string pdf = Path("stock.pdf");
    const Outcome run = Labels({"--stock", "Avery L7160", "--start", "20", "--narrow", "2", "--dpi", "300", "--verify",
                            "--check-character", "--serial", "A#", "--from", "3", "--count", "4", "-o", pdf});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "verified 4 labels: all read back\nwrote 4 entries on 2 pages to " + pdf + "\n");
    // Labels 20 and 21 of the first sheet, then two on the second; each symbol ends with its
    // modulo-43 check character (A is 10, 3 to 6 their own values).
    EXPECT_EQ(Scanned(pdf, 1), (std::set<std::string>{"A3D", "A4E"}));
    EXPECT_EQ(Scanned(pdf, 2), (std::set<std::string>{"A5F", "A6G"}));
}

TEST_F(SerialCommand, ARunAsZplHoldsOneFormatANumber) {
    const std::string zpl = Path("run.zpl");
    const Outcome run = Labels({"--serial", "Z-##", "--from", "7", "--count", "3", "--step", "5", "-o", zpl});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote 3 entries as 3 labels in ZPL II to " + zpl + "\n");
    std::ifstream file(zpl, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> data;
    const std::regex field("\\^FD([^^]*)\\^FS");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), field); it != std::sregex_iterator(); ++it)
        data.push_back((*it)[1]);
    EXPECT_EQ(data, (std::vector<std::string>{"Z-07", "Z-12", "Z-17"}));
}

TEST_F(SerialCommand, RefusalsAndBadUsageWriteNothing) {
    const std::string pdf = Path("refused.pdf");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;  // what standard error opens with
    };
    const Case cases[] = {
        {{"--serial", "LOT-####", "--from", "9990", "--to", "10002", "--step", "4"}, 1,
         "第4個序號: 數字 10002 超過序號格式的 4 位數.\n"},
        {{"--serial", "LOT-#######", "--to", "5"}, 1, "第1個序號: 資料過長.\n"},
        {{"--basic", "--serial", "a_#", "--to", "5"}, 1,
         "第1個序號: 資料含有無效字元[_]\n有效字元:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%\n"},
        {{"--serial", "#", "--from", "5", "--to", "4"}, 1, "結束值 4 小於起始值 5.\n"},
        {{"--serial", "#", "--to", "4", "--step", "0"}, 1, "序號的間隔不可為 0.\n"},
        {{"--serial", "#", "--count", "20000000"}, 1, "第10個序號: 數字 10 超過序號格式的 1 位數.\n"},
        {{"--serial", "########", "--count", "20000000"}, 1, "序號共 20000000 個，一次最多產生 10000000 個.\n"},
        {{"--serial", "#", "--to", "4", "list.txt"}, 2, "varrick-labels: --serial makes the list: no FILE\n"},
        {{"--serial", "#", "--to", "4", "--count", "2"}, 2, "varrick-labels: --to and --count exclude each other: give one\n"},
        {{"--serial", "#"}, 2, "varrick-labels: --serial needs --to or --count\n"},
        {{"--from", "1", "--to", "4", "list.txt"}, 2,
         "varrick-labels: --from, --to, --count, --step and --describe number a run: give --serial\n"},
        {{"--serial", "#", "--to", "4", "--step", "1.5"}, 2, "varrick-labels: --step takes a whole number, such as 1\n"},
        {{"--serial", "#", "--to", "4", "--encoding", "big5"}, 2, "varrick-labels: --encoding reads FILE: not with --serial\n"},
        {{"--serial", "#", "--to", "4", "--pattern", "A"}, 2,
         "varrick-labels: --serial makes the list to lay out: not with --pattern, --list-stock or --alignment-page\n"},
        {{"--serial", "😀#", "--to", "4"}, 2, "varrick-labels: --serial: "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", pdf});
        const Outcome run = Labels(args);
        EXPECT_EQ(run.code, c.code) << c.err;
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_FALSE(std::filesystem::exists(pdf)) << c.err;
    }
}

TEST(SerialOptions, ReadIntoTheRunAsTypedWithItsFormatsInBig5) {
    const LabelsOptions o = ParseLabelsOptions(
        {"--serial", "批-##", "--from", "+5", "--count", "3", "--step", "-2", "--describe", "箱 #"});
    ASSERT_TRUE(o.serial);
    EXPECT_TRUE(o.operand.empty());
    EXPECT_EQ(o.serial->start, 5);
    EXPECT_EQ(o.serial->count, 3);
    EXPECT_FALSE(o.serial->end);
    EXPECT_EQ(o.serial->step, -2);
    const SerialRun run(*o.serial, Edition::FullAscii, 10);
    EXPECT_EQ(run.First(), Utf8ToBig5("批-05;箱 5"));
    EXPECT_EQ(run.Last(), Utf8ToBig5("批-01;箱 1"));
    // Without --serial there is no run, and --from alone is bad usage.
    EXPECT_FALSE(ParseLabelsOptions({"list.txt"}).serial);
    EXPECT_THROW(ParseLabelsOptions({"--from", "1", "list.txt"}), UsageError);
}
