// The tests' own readers of TSPL2 and EPL2, checked against streams whose dots are worked
// out by hand: bitmaps (a 0 bit prints black in both languages), Code 39 bars run by run,
// origins, turns, media and copies, and streams a printer would not take.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/epl_interpreter.h"
#include "support/tspl_interpreter.h"
#include "support/zbar_decode.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using namespace std::string_literals;

// The label's dots, a row a string: '#' black, '.' white.
std::vector<std::string> Picture(const QImage& dots) {
    std::vector<std::string> rows;
    for (int y = 0; y < dots.height(); ++y) {
        std::string row;
        for (int x = 0; x < dots.width(); ++x) row += dots.constScanLine(y)[x] < 128 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::string Column(const QImage& dots, int x) {
    std::string column;
    for (int y = 0; y < dots.height(); ++y) column += dots.constScanLine(y)[x] < 128 ? '#' : '.';
    return column;
}

std::string Reversed(std::string s) {
    std::reverse(s.begin(), s.end());
    return s;
}

int BlackDots(const QImage& dots) {
    int count = 0;
    for (const std::string& row : Picture(dots)) count += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    return count;
}

std::vector<std::string> Decode(const QImage& dots) {
    std::vector<std::uint8_t> gray;
    for (int y = 0; y < dots.height(); ++y) gray.insert(gray.end(), dots.constScanLine(y), dots.constScanLine(y) + dots.width());
    return DecodeCode39(gray.data(), dots.width(), dots.height());
}

// "*1*" at narrow 1, wide 3, listed from the symbology's patterns: '*' is narrow bar, wide
// space, narrow bar, narrow space, wide bar, narrow space, wide bar, narrow space, narrow
// bar; '1' is wide bar, narrow space, narrow bar, wide space, narrow bar, narrow space,
// narrow bar, narrow space, wide bar; a narrow space between characters.
const std::string kStar = "#...#.###.###.#";
const std::string kOne = "###.#...#.#.###";
const std::string kStarOneStar = kStar + "." + kOne + "." + kStar;  // 47 dots

std::string Line(int before, const std::string& middle, int width) {
    return std::string(before, '.') + middle + std::string(static_cast<std::size_t>(width - before) - middle.size(), '.');
}

// Where "*1*" (narrow 1, wide 3, 2 dots tall) lands on a label of 56 x 56 when turned
// clockwise by quarterTurns about its start point (x, y).
struct Turn {
    int quarterTurns, x, y;
    bool alongColumns;  // a quarter turned: the bars lie across columns
    int line, from;     // lines `line` and `line + 1` hold it from dot `from`
    bool reversed;      // read from the stop's end
};
const Turn kTurns[] = {
    {0, 3, 1, false, 1, 3, false},   // right of and below (3, 1)
    {1, 3, 1, true, 1, 1, false},    // left of x, downwards from y
    {2, 50, 3, false, 1, 3, true},   // left of and above (50, 3)
    {3, 1, 48, true, 1, 1, true},    // right of x, upwards from y
};

void ExpectTurned(const QImage& dots, const Turn& turn) {
    const std::string expected = Line(turn.from, turn.reversed ? Reversed(kStarOneStar) : kStarOneStar, 56);
    for (int line : {turn.line, turn.line + 1})
        EXPECT_EQ(turn.alongColumns ? Column(dots, line) : Picture(dots)[line], expected)
            << turn.quarterTurns << " quarter turns";
    EXPECT_EQ(BlackDots(dots), 2 * static_cast<int>(std::count(kStarOneStar.begin(), kStarOneStar.end(), '#')))
        << turn.quarterTurns << " quarter turns";
}

}  // namespace

// ---- TSPL2

TEST(TsplInterpreter, ABitmapPrintsItsZeroBitsBlackFromItsTopLeftDot) {
    const InterpretedJob job = InterpretTspl(
        "SIZE 16 dot,4 dot\r\nGAP 0,0\r\nCLS\r\nBITMAP 2,1,1,2,0,\x0F\xF0\r\nPRINT 1\r\n", 203);
    ASSERT_EQ(job.labels.size(), 1u);
    EXPECT_EQ(job.labels[0].dots.format(), QImage::Format_Grayscale8);
    EXPECT_THAT(Picture(job.labels[0].dots), ElementsAre("................",  //
                                                         "..####..........",  // 0x0F: the first four dots
                                                         "......####......",  // 0xF0: the last four
                                                         "................"));
}

TEST(TsplInterpreter, ABitmapsModeSaysHowItMeetsWhatIsThere) {
    struct Case {
        const char* mode;
        char data;
        const char* row;
    };
    // Over eight black dots at x 0-7, a second bitmap at x 4: its 1 bits are white.
    const Case cases[] = {
        {"0", '\xF0', "####....####...."},  // overwrite: white where its bits are 1
        {"1", '\xF0', "############...."},  // or: only adds black
        {"2", '\x0F', "####............"},  // xor: its black turns black dots white
        {"2", '\xF0', "############...."},  // and white ones black
    };
    for (const Case& c : cases) {
        const std::string stream = std::string("SIZE 16 dot,1 dot\r\nCLS\r\nBITMAP 0,0,1,1,0,") + '\0' +
                                   "\r\nBITMAP 4,0,1,1," + c.mode + "," + c.data + "\r\nPRINT 1\r\n";
        EXPECT_THAT(Picture(InterpretTspl(stream, 203).labels.at(0).dots), ElementsAre(c.row)) << "mode " << c.mode;
    }
}

TEST(TsplInterpreter, Code39BarsRunAsTheSymbologyListsThemWithTheStartAndStopAdded) {
    const InterpretedJob job =
        InterpretTspl("SIZE 56 dot,4 dot\r\nCLS\r\nBARCODE 3,1,\"39S\",2,0,0,1,3,\"1\"\r\nPRINT 1\r\n", 203);
    EXPECT_THAT(Picture(job.labels.at(0).dots),
                ElementsAre(std::string(56, '.'), Line(3, kStarOneStar, 56), Line(3, kStarOneStar, 56),
                            std::string(56, '.')));
}

TEST(TsplInterpreter, ThirtyNineCAddsTheModulo43CheckCharacterBeforeTheStop) {
    struct Case {
        const char* content;
        const char* withCheck;  // the same data with its check character, as 39S draws it
    };
    const Case cases[] = {
        {"1", "11"},    // 1 mod 43 = 1
        {"ZZ", "ZZR"},  // 35 + 35 = 70, mod 43 = 27: R
        {"A-", "A-3"},  // 10 + 36 = 46, mod 43 = 3
    };
    const auto bars = [](const std::string& type, const std::string& content) {
        return Picture(InterpretTspl("SIZE 200 dot,2 dot\r\nCLS\r\nBARCODE 0,0,\"" + type + "\",2,0,0,1,3,\"" + content +
                                         "\"\r\nPRINT 1\r\n",
                                     203)
                           .labels.at(0)
                           .dots);
    };
    for (const Case& c : cases) EXPECT_EQ(bars("39C", c.content), bars("39S", c.withCheck)) << c.content;
}

TEST(TsplInterpreter, ARotatedBarCodeTurnsClockwiseAboutItsStartPoint) {
    for (const Turn& turn : kTurns) {
        const std::string stream = "SIZE 56 dot,56 dot\r\nCLS\r\nBARCODE " + std::to_string(turn.x) + "," +
                                   std::to_string(turn.y) + ",\"39S\",2,0," + std::to_string(turn.quarterTurns * 90) +
                                   ",1,3,\"1\"\r\nPRINT 1\r\n";
        ExpectTurned(InterpretTspl(stream, 203).labels.at(0).dots, turn);
    }
}

TEST(TsplInterpreter, ReferenceMovesTheOriginOfWhatIsDrawnAfterIt) {
    const InterpretedJob job = InterpretTspl(
        "SIZE 56 dot,6 dot\r\nCLS\r\nBITMAP 0,0,1,1,0,\x7F\r\nREFERENCE 5,2\r\nBITMAP 0,0,1,1,0,\x7F\r\n"
        "BARCODE 1,1,\"39S\",1,0,0,1,3,\"1\"\r\nPRINT 1\r\n",
        203);
    EXPECT_THAT(Picture(job.labels.at(0).dots),
                ElementsAre(Line(0, "#", 56), std::string(56, '.'), Line(5, "#", 56), Line(6, kStarOneStar, 56),
                            std::string(56, '.'), std::string(56, '.')));
}

TEST(TsplInterpreter, DirectionTurnsTheLabelHalfRoundAndMirrorsIt) {
    struct Case {
        const char* direction;
        int x, y;  // where the dot drawn at (0, 0) comes out on a label 8 x 3
    };
    const Case cases[] = {{"0", 0, 0}, {"1", 7, 2}, {"0,1", 7, 0}, {"1,1", 0, 2}, {"0,0", 0, 0}};
    for (const Case& c : cases) {
        const InterpretedJob job = InterpretTspl(std::string("SIZE 8 dot,3 dot\r\nDIRECTION ") + c.direction +
                                                     "\r\nCLS\r\nBITMAP 0,0,1,1,0,\x7F\r\nPRINT 1\r\n",
                                                 203);
        const QImage& dots = job.labels.at(0).dots;
        EXPECT_EQ(BlackDots(dots), 1) << c.direction;
        EXPECT_EQ(dots.pixelColor(c.x, c.y).value(), 0) << "DIRECTION " << c.direction;
    }
}

TEST(TsplInterpreter, SizeGapAndBlackLineSetTheMediaInDots) {
    struct Case {
        const char* setup;
        int dpi, width, length, gap;
        bool blackMark;
    };
    const Case cases[] = {
        {"SIZE 50 mm,25 mm\r\nGAP 3 mm,0 mm", 203, 400, 200, 24, false},  // 399.6, 199.8, 23.98 dots
        {"SIZE 40.5 mm, 30 mm\r\nGAP 2 mm, 0 mm", 300, 478, 354, 24, false},
        {"SIZE 2,1\r\nGAP 0,0", 300, 600, 300, 0, false},  // inches; no gap is continuous
        {"SIZE 4,6\r\nBLINE 0.12,0", 203, 812, 1218, 24, true},
        {"SIZE 100 dot,80 dot\r\nBLINE 16 dot,0 dot", 203, 100, 80, 16, true},
        {"SIZE 100 dot,80 dot\r\nBLINE 0,0", 203, 100, 80, 0, false},
    };
    for (const Case& c : cases) {
        const InterpretedJob job = InterpretTspl(std::string(c.setup) + "\r\nCLS\r\nPRINT 1\r\n", c.dpi);
        EXPECT_EQ(job.widthDots, c.width) << c.setup;
        EXPECT_EQ(job.lengthDots, c.length) << c.setup;
        EXPECT_EQ(job.gapDots, c.gap) << c.setup;
        EXPECT_EQ(job.blackMark, c.blackMark) << c.setup;
        ASSERT_EQ(job.labels.size(), 1u);
        EXPECT_EQ(job.labels[0].dots.size(), QSize(c.width, c.length)) << c.setup;
    }
}

TEST(TsplInterpreter, EachPrintIsOneLabelOfSetsTimesCopiesAndClsClearsTheBuffer) {
    const InterpretedJob job = InterpretTspl(
        "SIZE 8 dot,1 dot\r\nCLS\r\nBITMAP 0,0,1,1,0,\x7F\r\nPRINT 3\r\n"  // dot 0
        "BITMAP 0,0,1,1,1,\xBF\r\nPRINT 2,3\r\n"                          // and dot 1: the buffer stays
        "CLS\r\nBITMAP 0,0,1,1,0,\xFE\r\nPRINT 1\r\n",                    // dot 7 alone
        203);
    ASSERT_EQ(job.labels.size(), 3u);
    EXPECT_EQ(job.labels[0].copies, 3);
    EXPECT_EQ(job.labels[1].copies, 6);
    EXPECT_EQ(job.labels[2].copies, 1);
    EXPECT_THAT(Picture(job.labels[0].dots), ElementsAre("#......."));
    EXPECT_THAT(Picture(job.labels[1].dots), ElementsAre("##......"));
    EXPECT_THAT(Picture(job.labels[2].dots), ElementsAre(".......#"));
}

TEST(TsplInterpreter, StreamsAPrinterWouldNotTakeAreRefusedSayingWhy) {
    struct Case {
        std::string stream;
        const char* named;
    };
    const std::string size = "SIZE 56 dot,4 dot\r\nCLS\r\n";
    const Case cases[] = {
        {"SIZE 56 dot,4 dot\nPRINT 1\r\n", "CR LF"},
        {size + "PRINT 1", "CR LF"},
        {size + "TEXT 10,10,\"3\",0,1,1,\"A\"\r\nPRINT 1\r\n", "unknown command"},
        {size + "BARCODE 0,0,\"128\",2,0,0,1,3,\"1\"\r\n", "\"128\""},
        {size + "BARCODE 0,0,\"39\",2,0,0,1,3,\"1\"\r\n", "\"39\""},
        {size + "BARCODE 0,0,\"39S\",2,1,0,1,3,\"1\"\r\n", "human readable"},
        {size + "BARCODE 0,0,\"39S\",2,0,45,1,3,\"1\"\r\n", "rotation 45"},
        {size + "BARCODE 0,0,\"39S\",2,0,0,2,2,\"1\"\r\n", "wide"},
        {size + "BARCODE 0,0,\"39S\",2,0,0,1,3,\"a\"\r\n", "no such character"},
        {size + "BARCODE 0,0,\"39C\",2,0,0,1,3,\"1%\"\r\n", "full ASCII"},
        {size + "BARCODE 0,0,\"39S\",2,0,0,1,3,1\r\n", "double quotes"},
        {size + "BARCODE 10,0,\"39S\",2,0,0,1,3,\"1\"\r\n", "falls off"},  // 47 dots from 10 on 56
        {size + "BITMAP 0,0,2,2,0,\x00\x00\x00"s, "ends early"},
        {size + "BITMAP 0,0,1,1,0,\x7FPRINT 1\r\n", "CR LF"},
        {size + "BITMAP 0,0,1,1,3,\x7F\r\n", "mode 3"},
        {"CLS\r\nPRINT 1\r\n", "before SIZE"},
        {size + "DIRECTION 2\r\n", "DIRECTION 2"},
        {"SIZE 5 cm,2 cm\r\n", "unit"},
        {"SIZE 50 mm\r\n", "SIZE takes 2"},
        {size + "GAP 2 mm\r\n", "GAP takes 2"},
        {size + "PRINT 0\r\n", "no labels"},
        {size + "PRINT -1\r\n", "not a whole number"},
    };
    for (const Case& c : cases) {
        try {
            InterpretTspl(c.stream, 203);
            ADD_FAILURE() << "taken: " << c.stream;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.named)) << c.stream;
            EXPECT_THAT(e.what(), HasSubstr("TSPL2"));
        }
    }
}

TEST(TsplInterpreter, ABarCodeItDrawsReadsBackAsItsContent) {
    const std::string content = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    const InterpretedJob job =
        InterpretTspl("SIZE 180 mm,20 mm\r\nCLS\r\nBARCODE 40,20,\"39S\",100,0,0,2,5,\"" + content + "\"\r\nPRINT 1\r\n", 203);
    EXPECT_THAT(Decode(job.labels.at(0).dots), ElementsAre(content));
}

// ---- EPL2

TEST(EplInterpreter, GraphicWritePrintsItsZeroBitsBlackHoweverItsDataIsSetOff) {
    struct Case {
        const char* before;  // between the length and the data
        const char* after;   // between the data and the next command
    };
    const Case cases[] = {{",", "\n"}, {",", "\r\n"}, {",", ""}, {"\n", "\n"}, {"\r\n", ""}};
    for (const Case& c : cases) {
        const InterpretedJob job =
            InterpretEpl("\nN\nq16\nQ4,0\nGW2,1,1,2" + std::string(c.before) + "\x0F\xF0" + c.after + "P1\n", 203);
        ASSERT_EQ(job.labels.size(), 1u);
        EXPECT_THAT(Picture(job.labels[0].dots), ElementsAre("................", "..####..........",
                                                             "......####......", "................"))
            << testing::PrintToString(c.before) << " " << testing::PrintToString(c.after);
    }
}

TEST(EplInterpreter, Code39BarsTurnClockwiseAboutTheirStartPointFromTheReferencePoint) {
    for (const Turn& turn : kTurns) {
        // R1,1 moves every start point by a dot each way.
        const std::string stream = "N\nq56\nQ56,24\nR1,1\nB" + std::to_string(turn.x - 1) + "," +
                                   std::to_string(turn.y - 1) + "," + std::to_string(turn.quarterTurns) +
                                   ",3,1,3,2,N,\"1\"\nP1\n";
        ExpectTurned(InterpretEpl(stream, 203).labels.at(0).dots, turn);
    }
}

TEST(EplInterpreter, TypeThreeCAddsTheModulo43CheckCharacter) {
    const auto bars = [](const std::string& type, const std::string& data) {
        return Picture(InterpretEpl("N\nq200\nQ2,0\nB0,0,0," + type + ",1,3,2,N,\"" + data + "\"\nP1\n", 203)
                           .labels.at(0)
                           .dots);
    };
    EXPECT_EQ(bars("3C", "ZZ"), bars("3", "ZZR"));  // 35 + 35 = 70, mod 43 = 27: R
    EXPECT_NE(bars("3C", "ZZ"), bars("3", "ZZ"));
}

TEST(EplInterpreter, FormLengthGapAndBlackLineSetTheMedia) {
    struct Case {
        const char* setup;
        int width, length, gap;
        bool blackMark;
    };
    const Case cases[] = {
        {"q400\nQ200,24", 400, 200, 24, false},
        {"q400\nQ200,24,+8", 400, 200, 24, false},  // the offset moves no dot
        {"q812\nQ1218,B16,-4", 812, 1218, 16, true},
        {"q400\nQ200,0", 400, 200, 0, false},  // continuous
        {"Q200,24\nq400", 400, 200, 24, false},
    };
    for (const Case& c : cases) {
        const InterpretedJob job = InterpretEpl(std::string(c.setup) + "\nN\nP1\n", 203);
        EXPECT_EQ(job.widthDots, c.width) << c.setup;
        EXPECT_EQ(job.lengthDots, c.length) << c.setup;
        EXPECT_EQ(job.gapDots, c.gap) << c.setup;
        EXPECT_EQ(job.blackMark, c.blackMark) << c.setup;
        ASSERT_EQ(job.labels.size(), 1u);
        EXPECT_EQ(job.labels[0].dots.size(), QSize(c.width, c.length)) << c.setup;
    }
}

TEST(EplInterpreter, EachPIsOneLabelOfSetsTimesCopiesNClearsAndZbTurnsItHalfRound) {
    const InterpretedJob job = InterpretEpl(
        "I8,A,001\r\nS3\r\nD8\r\nJF\r\nO\r\nq8\r\nQ2,16\r\nN\r\nGW0,0,1,1,\x7F\r\nP3\r\n"  // dot 0
        "GW1,0,1,1,\x7F\r\nP2,3\r\n"                                           // and dot 1: the buffer stays
        "N\r\nZB\r\nGW0,0,1,1,\x7F\r\nP1\r\n"                                  // dot 0 alone, turned
        "ZT\r\nP1\r\n",
        203);
    ASSERT_EQ(job.labels.size(), 4u);
    EXPECT_EQ(job.labels[0].copies, 3);
    EXPECT_EQ(job.labels[1].copies, 6);
    EXPECT_EQ(job.labels[2].copies, 1);
    EXPECT_THAT(Picture(job.labels[0].dots), ElementsAre("#.......", "........"));
    EXPECT_THAT(Picture(job.labels[1].dots), ElementsAre("##......", "........"));
    EXPECT_THAT(Picture(job.labels[2].dots), ElementsAre("........", ".......#"));
    EXPECT_THAT(Picture(job.labels[3].dots), ElementsAre("#.......", "........"));
}

TEST(EplInterpreter, StreamsAPrinterWouldNotTakeAreRefusedSayingWhy) {
    struct Case {
        std::string stream;
        const char* named;
    };
    const std::string size = "N\nq56\nQ4,0\n";
    const Case cases[] = {
        {size + "A10,10,0,3,1,1,N,\"X\"\nP1\n", "unknown command"},
        {size + "B0,0,0,1,1,3,2,N,\"1\"\n", "type 1"},
        {size + "B0,0,0,3,1,3,2,B,\"1\"\n", "human readable"},
        {size + "B0,0,4,3,1,3,2,N,\"1\"\n", "rotation 4"},
        {size + "B0,0,0,3,2,2,2,N,\"1\"\n", "wide"},
        {size + "B0,0,0,3,1,3,2,N,\"a\"\n", "no such character"},
        {size + "B0,0,0,3,1,3,2,N,\"1\n", "double quote"},
        {size + "B10,0,0,3,1,3,2,N,\"1\"\n", "falls off"},
        {size + "GW0,0,2,2,\x7F\x7F\x7F", "ends early"},
        {size + "GW0,0,1,1;\x7F\nP1\n", "GW's length"},
        {"N\nGW0,0,1,1,\x7F\nP1\n", "before q and Q"},
        {"N\nq56\nP1\n", "before q and Q"},
        {"q 56\n", "not a whole number"},
        {"q56\nQ4\n", "Q takes 2"},
        {size + "P0\n", "no labels"},
        {size + "P1", "LF"},
        {size + "ZX\n", "unknown command"},
        {size + "OD\n", "O takes 0"},
    };
    for (const Case& c : cases) {
        try {
            InterpretEpl(c.stream, 203);
            ADD_FAILURE() << "taken: " << c.stream;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.named)) << c.stream;
            EXPECT_THAT(e.what(), HasSubstr("EPL2"));
        }
    }
}

TEST(EplInterpreter, ABarCodeItDrawsReadsBackAsItsData) {
    const InterpretedJob job = InterpretEpl("N\nq600\nQ160,24\nB40,20,0,3,2,5,100,N,\"VARRICK-42\"\nP1\n", 203);
    EXPECT_THAT(Decode(job.labels.at(0).dots), ElementsAre("VARRICK-42"));
}
