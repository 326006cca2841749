// varrick-labels --stock: entries on the labels of a product of the template database.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commandline/labels_command.h"
#include "page/job_room.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "support/open_file_limit.h"
#include "support/page_fixture.h"
#include "support/pdf_pages.h"
#include "support/template_database.h"
#include "text/big5.h"

namespace {

// Runs the labels command inside the test process with --stock and checks where the entries land
// on a product's sheet. The fixture supplies a temporary folder, a list file and the PDF path;
// Labels collects the exit code and both streams. Tests of accepted jobs render the PDF and look
// at each label's place as the catalogue gives it, so the catalogue serves both the command and
// the expected positions. Tests of refused jobs check the message and that no PDF exists. Without
// the template database the tests end early.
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

// One product answers for the whole database: the tests that print on Avery L7651 rely on this
// check too.
bool DatabaseInstalled() { return !StockCatalogue(StockFolders()).Search("Avery L7160").empty(); }

class StockCommand : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in order of
    // declaration. Nothing in the fixture creates the file, so its existence shows that the
    // command wrote it.
    std::string pdf = dir.filePath("labels.pdf").toStdString();

    // The temporary stream is destroyed at the end of its statement, so the file is flushed and
    // closed before the path is returned. A second call with the same name overwrites the first
    // list; a test that needs two at once must name one. Binary mode keeps Big5 bytes and line
    // ends as given.
    std::string WriteList(const std::string& bytes, const char* name = "list.txt") {
        const std::string path = dir.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

}  // namespace

TEST_F(StockCommand, EntriesFromAStartAndInCopiesAreReadBackAndWrittenOnTheProductsPaper) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    // The product is typed in small letters and the list is out of order on purpose: the name must
    // still be found and the labels must come out sorted, with the copies of an entry side by
    // side.
    const Outcome run = Labels({"--stock", "avery l7160", "--start", "20", "--copies", "2", "--narrow", "2",
                                "--dpi", "300", "--verify", "-o", pdf, WriteList(Utf8ToBig5("C3;三\nA1;一\nB2;二\n"))});
    ASSERT_EQ(run.code, 0) << run.err;
    // Labels 20 and 21 of the first sheet, then four on the second.
    EXPECT_EQ(run.out, "verified 6 labels: all read back\nwrote 3 entries on 2 pages to " + pdf + "\n");
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 2);
    // PDF sizes are in points, 72 to the inch, so 210 mm is about 595.3 points.
    EXPECT_NEAR(info.pageSize.width(), 210 / 25.4 * 72, 0.5);  // A4, edge to edge
    EXPECT_NEAR(info.pageSize.height(), 297 / 25.4 * 72, 0.5);
    // Each label read cropped to its place on the product's sheet, from the paper's corner.
    const StockCatalogue catalogue(StockFolders());
    const LabelStock& stock = catalogue.Stock("Avery L7160");
    const std::vector<LabelPlace> places = LabelPlaces(stock);
    // One element for each of the sheet's 21 places, in the order of LabelPlaces, so index 19 is
    // label 20. The empty ones matter as well: a label printed before the start or after the last
    // copy fails there.
    const std::vector<std::vector<std::string>> expected[2] = {
        {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {"A1"}, {"A1"}},
        {{"B2"}, {"B2"}, {"C3"}, {"C3"}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
    };
    for (int page = 1; page <= 2; ++page) {
        const QImage image = RenderPdfPage(pdf, page, 300);
        ASSERT_FALSE(image.isNull());
        for (std::size_t i = 0; i < places.size(); ++i) {
            // Places and sizes are in thousandths of a millimetre, 25400 to the inch. Multiplying
            // by the 300 dpi before dividing keeps the precision: a width of 38100 gives 450 dots.
            const QRect label(static_cast<int>(places[i].x * 300 / 25400), static_cast<int>(places[i].y * 300 / 25400),
                              static_cast<int>(stock.width * 300 / 25400), static_cast<int>(stock.height * 300 / 25400));
            EXPECT_EQ(DecodeRegion(image, label), expected[page - 1][i]) << "page " << page << ", label " << i + 1;
        }
    }
}

// --offset moves every label's bars by the nearest whole dots, in the written PDF itself.
TEST_F(StockCommand, AnOffsetMovesEveryLabelOnThePaperByItsDots) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    const std::string list = WriteList("A1\nB2\nC3\nD4\n");
    const std::string moved = dir.filePath("moved.pdf").toStdString();
    const std::vector<std::string> common = {"--stock", "Avery L7160", "--narrow", "2", "--no-caption", "--dpi", "300"};
    // The two runs differ only in the offset and the output path, so a difference between the
    // pictures is the offset's doing.
    std::vector<std::string> plainArgs = common, movedArgs = common;
    plainArgs.insert(plainArgs.end(), {"-o", pdf, list});
    movedArgs.insert(movedArgs.end(), {"--offset", "2,-1.5", "-o", moved, list});
    ASSERT_EQ(Labels(plainArgs).code, 0);
    const Outcome run = Labels(movedArgs);
    ASSERT_EQ(run.code, 0) << run.err;
    const QImage before = RenderPdfPage(pdf, 1, 300), after = RenderPdfPage(moved, 1, 300);
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    // Rows are counted downwards, so the negative second number moves the labels up.
    const QPoint dots(24, -18);  // 23.6 and -17.7 dots at 300 dpi
    const StockCatalogue catalogue(StockFolders());
    const LabelStock& stock = catalogue.Stock("Avery L7160");
    const std::vector<LabelPlace> places = LabelPlaces(stock);
    for (std::size_t i = 0; i < 4; ++i) {
        const QRect label(static_cast<int>(places[i].x * 300 / 25400), static_cast<int>(places[i].y * 300 / 25400),
                          static_cast<int>(stock.width * 300 / 25400), static_cast<int>(stock.height * 300 / 25400));
        // The pictures can be equal dot for dot only because the shift is a whole number of dots;
        // a fraction would change the edges of the bars.
        EXPECT_EQ(after.copy(label.translated(dots)), before.copy(label)) << "label " << i + 1;
        // Builds the value of the list's line from the index: 0 gives A1, 2 gives C3.
        const std::vector<std::string> value{std::string{static_cast<char>('A' + i), static_cast<char>('1' + i)}};
        EXPECT_EQ(DecodeRegion(after, label.translated(dots)), value) << "label " << i + 1;
    }
}

TEST_F(StockCommand, AnOffsetThatPushesALabelOffItsLabelFailsVerificationAndNothingIsWritten) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    // 38.1 mm labels five across: 30 mm to the right takes the first one's bars onto the second.
    const Outcome run = Labels({"--stock", "Avery L7651", "--offset", "30,0", "--verify", "-o", pdf,
                                WriteList("A1\nB2\n")});
    // The reason given is the quiet zone leaving the label, not a misread value. Both labels are
    // listed before the closing count, so checking does not stop at the first failure.
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.err,
              "varrick-labels: page 1, row 1, column 1: value \"A1\" 靜區超出標籤\n"
              "varrick-labels: page 1, row 1, column 2: value \"B2\" 靜區超出標籤\n"
              "varrick-labels: 2 of 2 labels cannot be read; nothing written\n");
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Without --verify a shift off the paper is no failure: the run exits with 0, writes the PDF and
// only warns on standard error.
TEST_F(StockCommand, AnOffsetThatLeavesAPageBlankIsWrittenWithAWarning) {
    if (!DatabaseInstalled()) GTEST_SKIP() << "glabels-data is not installed: no templates in libglabels-3.0/templates";
    // 50 mm up and left takes the bars and captions of the top row's first labels off the paper.
    const Outcome off = Labels({"--stock", "Avery L7160", "--offset", "-50,-50", "-o", pdf, WriteList("A1\nB2\n")});
    EXPECT_EQ(off.code, 0);
    EXPECT_EQ(off.err, "varrick-labels: 第 1 頁什麼也不會印出：它的標籤都在紙外（位移 -50,-50 mm）\n");
    EXPECT_EQ(off.out, "wrote 2 entries on 1 page to " + pdf + "\n");
    // The rectangle is the whole A4 page at 150 dpi: 210 mm is 1240 dots and 297 mm is 1754.
    EXPECT_TRUE(DecodeRegion(RenderPdfPage(pdf, 1, 150), QRect(0, 0, 1240, 1754)).empty());
    // A whole sheet reaches the paper; the one label of the next sheet does not.
    std::string list;
    // One entry more than the 21 places of a sheet, so the second sheet holds a single label.
    for (int i = 0; i < 22; ++i) list.append("E").append(std::to_string(i)).append("\n");
    const Outcome last = Labels({"--stock", "Avery L7160", "--offset", "-50,-50", "-o", pdf, WriteList(list)});
    EXPECT_EQ(last.code, 0);
    EXPECT_EQ(last.err, "varrick-labels: 第 2 頁什麼也不會印出：它的標籤都在紙外（位移 -50,-50 mm）\n");
    // From the second row on, or on the alignment page's whole sheet, some label is on the paper.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--start", "4", "-o", pdf, WriteList("A1\nB2\n")},
          std::vector<std::string>{"--alignment-page", "-o", pdf}}) {
        // With three labels to a row, --start 4 leaves the top row empty and begins on the second,
        // which stays on the paper after the shift.
        std::vector<std::string> all = {"--stock", "Avery L7160", "--offset", "-50,-50"};
        all.insert(all.end(), args.begin(), args.end());
        const Outcome on = Labels(all);
        EXPECT_EQ(on.code, 0);
        EXPECT_EQ(on.err, "");
    }
}

// The alignment page needs no list: the product's outlines, moved by the offset, on its paper.
TEST_F(StockCommand, TheAlignmentPageOutlinesEveryLabelWhereTheOffsetPutsIt) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    const Outcome run = Labels({"--alignment-page", "--stock", "Avery L7160", "--offset", "1,-0.5", "--dpi", "300",
                                "-o", pdf});
    ASSERT_EQ(run.code, 0) << run.err;
    // The message repeats the offset in millimetres as it was typed, not the whole dots it was
    // rounded to.
    EXPECT_EQ(run.out, "wrote the alignment page of Avery L7160 (offset 1,-0.5 mm) to " + pdf + "\n");
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pageSize.width(), 210 / 25.4 * 72, 0.5);
    const QImage image = RenderPdfPage(pdf, 1, 300);
    ASSERT_FALSE(image.isNull());
    const StockCatalogue catalogue(StockFolders());
    const LabelStock& stock = catalogue.Stock("Avery L7160");
    const QPoint dots(12, -6);  // 11.8 and -5.9 dots
    // A label that fails a probe only lowers this count, so the final comparison with 21 demands
    // that every outline passes.
    int outlined = 0;
    for (const LabelPlace& place : LabelPlaces(stock)) {
        // The label's edges, as the template puts them, in from the dots they cut.
        const int left = static_cast<int>((place.x * 300 + 25399) / 25400) + dots.x();
        // Adding 25399, one less than the divisor, rounds up to the first dot that lies wholly
        // inside the edge. An edge at 10000 thousandths falls at 118.1 dots and gives 119.
        const int top = static_cast<int>((place.y * 300 + 25399) / 25400) + dots.y();
        // Here the division rounds down and 1 is taken off, which gives the last dot wholly
        // inside: an edge at 118.1 dots yields 117.
        const int right = static_cast<int>((place.x + stock.width) * 300 / 25400) - 1 + dots.x();
        const int bottom = static_cast<int>((place.y + stock.height) * 300 / 25400) - 1 + dots.y();
        // Probing at the middle of each side keeps clear of the corners, where a rounded outline
        // would leave the straight edge.
        const int midX = (left + right) / 2, midY = (top + bottom) / 2;
        // Dark on the edges, light just outside them where another label's outline is not.
        if (IsDark(image, left, midY) && IsDark(image, right, midY) && IsDark(image, midX, top) &&
            IsDark(image, midX, bottom) && !IsDark(image, left - 1, midY) && !IsDark(image, right + 1, midY))
            ++outlined;
    }
    EXPECT_EQ(outlined, 21);
}

TEST_F(StockCommand, RefusalsWriteNoFile) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;  // UTF-8, part of stderr
    };
    const std::string list = WriteList("A1\n");
    // The second line has 22 letters. The cases that use it pass --max-chars 22, so the length
    // rule lets it through and the width of its barcode is what gets refused.
    const std::string wide = WriteList("A1\nABCDEFGHIJKLMNOPQRSTUV\n", "wide.txt");
    // Code 1 goes with entries or a start that the product cannot take, 2 with unusable options or
    // an unknown product. The first two cases run the same job to check two parts of one message.
    // Start 22 is the first number beyond the sheet's 21 labels.
    const Case cases[] = {
        {{"--stock", "Avery L7651", "--max-chars", "22", wide}, 1,
         wide + ":2: 資料 ABCDEFGHIJKLMNOPQRSTUV 的條碼連同靜區寬 "},
        {{"--stock", "Avery L7651", "--max-chars", "22", wide}, 1, "放不進 Avery L7651 的標籤（38.1 x 21.2 mm）"},
        {{"--stock", "Avery L7160", "--start", "22", list}, 1, "從第 22 張開始：Avery L7160 每張只有 21 個標籤"},
        {{"--stock", "Nobody 123", list}, 2, "找不到標籤紙 Nobody 123 (see --list-stock)"},
        {{"--stock", "Avery L7160", "--paper", "A4", list}, 2, "--stock prints on the product's own paper"},
        {{"--start", "2", list}, 2, "give --stock"},
        {{"--stock", "Avery L7160", "--copies", "0", list}, 2, "--copies takes a whole number from 1 to 999"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-o", pdf};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = Labels(args);
        EXPECT_EQ(run.code, c.code) << c.says << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(pdf)) << c.says;
    }
}

TEST_F(StockCommand, AJobThisMachineCannotHoldIsRefusedAtOnceBeforeAnyLabelIsReadBack) {
    if (!DatabaseInstalled()) return MissingTemplates("the templates in libglabels-3.0/templates");
    std::string entries;
    for (int i = 0; i < 100; ++i) entries.append("A").append(std::to_string(i)).append("\n");
    // 100 entries 630 times over: 3,000 pages of 21 labels, too many to be made in memory.
    const std::vector<std::string> job = {"--stock", "Avery L7160", "--copies", "630", "--verify", "-o", pdf,
                                          WriteList(entries)};
    struct Case {
        const char* what;
        std::uint64_t freeBytes;
        int moreDescriptors;
        std::string refusal;
    };
    // Each case runs short of one thing only: the first assumes 1 MiB free and sets no descriptor
    // limit, the second assumes 1 GiB, so that the descriptors are what is refused.
    const Case cases[] = {
        {"a small temporary folder", 1 << 20, 0, "varrick-labels: 暫存資料夾 "},
        {"few descriptors", 1ull << 30, 6, "varrick-labels: 可同時開啟的檔案最多 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AssumedTemporarySpace space(c.freeBytes);
        // Stays empty when moreDescriptors is 0, so the limit exists only in the case that asks
        // for it. It is reset right after the run, before the checks.
        std::optional<OpenFileLimit> limit;
        if (c.moreDescriptors) limit.emplace(c.moreDescriptors);
        const Outcome run = Labels(job);
        limit.reset();
        EXPECT_EQ(run.code, 2);
        // rfind from position 0 succeeds only at the very start, so this tests the beginning of
        // the message; the rest depends on the machine.
        EXPECT_EQ(run.err.rfind(c.refusal, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");  // no label read back, none written
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}
