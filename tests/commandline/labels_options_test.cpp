#include "commandline/labels_options.h"

#include <gtest/gtest.h>

#include "spreadsheet/sheet_kind.h"
#include "text/big5.h"

using Args = std::vector<std::string>;
using Task = LabelsOptions::Task;

TEST(LabelsOptions, ReadsEverySettingAndKeepsStandardStreamsAsDashes) {
    const LabelsOptions o = ParseLabelsOptions({"--basic", "--max-chars", "12", "--narrow=2", "--height", "150",
                                                "--title", "倉庫", "--no-value", "--paper", "a5", "--dpi", "300",
                                                "--encoding", "UTF-8", "--check-character", "--caption-check", "-o", "-", "-"});
    EXPECT_EQ(o.task, Task::Sheet);
    EXPECT_EQ(o.settings.edition, Edition::Basic);
    EXPECT_EQ(o.settings.maxChars, 12);
    EXPECT_EQ(o.settings.narrowWidth, 2);
    EXPECT_EQ(o.settings.barHeight, 150);
    EXPECT_EQ(o.settings.title, Utf8ToBig5("倉庫 : "));
    EXPECT_FALSE(o.settings.valueInCaption);
    EXPECT_TRUE(o.settings.checkCharacter);
    EXPECT_TRUE(o.settings.captionShowsCheck);
    EXPECT_TRUE(o.settings.printCaption);
    EXPECT_EQ(o.paper.id(), QPageSize::A5);
    EXPECT_EQ(o.dpi, 300);
    EXPECT_EQ(o.encoding, ListEncoding::Utf8);
    EXPECT_EQ(o.output, "-");
    EXPECT_EQ(o.operand, "-");
    EXPECT_FALSE(o.printer);

    const LabelsOptions d = ParseLabelsOptions({"list.txt"});
    EXPECT_EQ(d.settings.edition, Edition::FullAscii);
    EXPECT_EQ(d.settings.maxChars, 10);
    EXPECT_EQ(d.settings.narrowWidth, 3);
    EXPECT_EQ(d.settings.barHeight, 76);
    EXPECT_EQ(d.settings.title, "");
    EXPECT_FALSE(d.settings.checkCharacter);
    EXPECT_EQ(d.paper.id(), QPageSize::A4);
    EXPECT_EQ(d.dpi, 1200);
    EXPECT_EQ(d.output, "labels.pdf");
    EXPECT_EQ(d.encoding, ListEncoding::Auto);
    EXPECT_FALSE(d.wholeDots);  // the printer's own default
    EXPECT_EQ(ParseLabelsOptions({"--whole-dots", "l.txt"}).wholeDots, true);
    EXPECT_EQ(ParseLabelsOptions({"--printer", "q", "--no-whole-dots", "l.txt"}).wholeDots, false);
    EXPECT_FALSE(d.offset);  // left to the queue's kept one
    // A value that starts with a minus is still the option's value.
    EXPECT_EQ(ParseLabelsOptions({"--stock", "Avery L7160", "--offset", "-1.5,0.25", "l.txt"}).offset,
              (PrinterOffset{-1500, 250}));
}

TEST(LabelsOptions, TheFormatFollowsTheOutputsNameUnlessGiven) {
    using Format = LabelsOptions::Format;
    struct Case { Args args; std::optional<Format> format; int dpi; };
    const Case cases[] = {
        {{"l.txt"}, std::nullopt, 1200},
        {{"-o", "labels.zpl", "l.txt"}, Format::Zpl, 203},  // a label printer's resolution unless given
        {{"-o", "LABELS.Zpl", "--dpi", "300", "l.txt"}, Format::Zpl, 300},
        {{"-o", "labels.zpl", "--format", "pdf", "l.txt"}, Format::Pdf, 1200},
        {{"-o", "-", "--format", "ZPL", "--dpi", "600", "l.txt"}, Format::Zpl, 600},
        {{"-o", "labels.zpl.pdf", "l.txt"}, std::nullopt, 1200},
        {{"--printer", "q", "l.txt"}, std::nullopt, 1200},  // the queue's language decides
        {{"--printer", "q", "--format", "zpl", "l.txt"}, Format::Zpl, 203},
        {{"-o", "labels.tspl", "l.txt"}, Format::Tspl, 203},
        {{"-o", "LABELS.EPL", "--dpi", "300", "l.txt"}, Format::Epl, 300},
        {{"-o", "-", "--format", "Tspl", "l.txt"}, Format::Tspl, 203},
        {{"-o", "labels.tspl", "--format", "epl", "l.txt"}, Format::Epl, 203},
        {{"-o", "labels.epl", "--format", "pdf", "l.txt"}, Format::Pdf, 1200},
    };
    for (const Case& c : cases) {
        const LabelsOptions o = ParseLabelsOptions(c.args);
        EXPECT_EQ(o.format, c.format) << c.args[1];
        EXPECT_EQ(o.dpi, c.dpi) << c.args[1];
    }
}

TEST(LabelsOptions, TasksOtherThanASheet) {
    struct Case { Args args; Task task; std::string operand; };
    const Case cases[] = {
        {{"--help"}, Task::Help, ""},
        {{"-h", "--dpi", "1", "a.txt", "b.txt"}, Task::Help, ""},  // help is given whatever else is wrong
        {{"--version"}, Task::Version, ""},
        {{"--pattern", "--basic", "a1;note"}, Task::Pattern, "a1;note"},
        {{"--pattern", "--", "-A"}, Task::Pattern, "-A"},
        {{"--list-stock"}, Task::ListStock, ""},
        {{"--list-stock", "Avery", "5160"}, Task::ListStock, "Avery 5160"},
        {{"--list-stock", "Avery 5160"}, Task::ListStock, "Avery 5160"},
        {{"--printer", "office", "list.txt"}, Task::Sheet, "list.txt"},
        {{"--alignment-page", "--stock", "Avery L7160", "--offset", "1,0"}, Task::AlignmentPage, ""},
    };
    for (const Case& c : cases) {
        try {
            const LabelsOptions o = ParseLabelsOptions(c.args);
            EXPECT_EQ(o.task, c.task) << c.args.front();
            EXPECT_EQ(o.operand, c.operand) << c.args.front();
        } catch (const UsageError& e) {
            ADD_FAILURE() << c.args.front() << ": " << e.message;
        }
    }
}

TEST(LabelsOptions, TheFrontTellsWhatARunNeedsAsTheOptionsReadWholeDo) {
    // The front picks the job from the arguments alone; a run it sends to the job that
    // only writes PDFs must need nothing else once its options are read whole.
    const Args cases[] = {
        {"l.txt"},
        {"-o", "-", "--title", "倉庫", "-"},
        {"--stock", "Avery L7160", "--start", "3", "l.txt"},
        {"--serial", "A-##", "--count", "3"},
        {"--alignment-page", "--stock", "Avery L7160"},
        {"--list-stock", "Avery"},
        {"-o", "labels.zpl", "l.txt"},
        {"-o", "LABELS.Zpl", "l.txt"},
        {"-o", "labels.zpl", "--format", "pdf", "l.txt"},
        {"-o", "labels.zpl.pdf", "l.txt"},
        {"--format", "ZPL", "l.txt"},
        {"--format", "Pdf", "l.txt"},
        {"-o", "labels.tspl", "l.txt"},
        {"-o", "labels.EPL", "l.txt"},
        {"--format", "epl", "l.txt"},
        {"--printer", "q", "l.txt"},
        {"--printer", "q", "--alignment-page", "--stock", "Avery L7160"},
        {"--verify", "l.txt"},
        {"--verify-only", "-o", "x.pdf", "l.txt"},
        {"list.csv"},
        {"LIST.TSV"},
        {"--sheet", "Two", "book.xlsx"},
        {"--columns", "2", "--", "list.csv"},
        {"list.csv.txt"},
        {"-o", "copy.csv", "l.txt"},
    };
    for (const Args& args : cases) {
        const LabelsOptions o = ParseLabelsOptions(args);
        const bool needsMore = o.printer || o.verify || (o.format && o.format != LabelsOptions::Format::Pdf) ||
                               (!o.serial && o.task == Task::Sheet && SpreadsheetKind(o.operand));
        EXPECT_EQ(WritesPdfOnly(LabelsArguments(args)), !needsMore) << args.front() << " ... " << args.back();
    }
}

TEST(LabelsOptions, EveryWayOfGivingAnOptionReadsAlike) {
    struct Case { Args args; std::string output; std::string operand; int narrow; };
    const Case cases[] = {
        {{"--output=a.pdf", "--narrow=4", "l.txt"}, "a.pdf", "l.txt", 4},
        {{"-oa.pdf", "l.txt"}, "a.pdf", "l.txt", 3},
        {{"-o=a.pdf", "l.txt"}, "a.pdf", "l.txt", 3},
        {{"--output", "--narrow", "l.txt"}, "--narrow", "l.txt", 3},  // a value, whatever it looks like
        {{"--output=x=y", "l.txt"}, "x=y", "l.txt", 3},
        {{"--", "-o"}, "labels.pdf", "-o", 3},  // after "--", operands only
        {{"--narrow", "2", "--", "--narrow"}, "labels.pdf", "--narrow", 2},
    };
    for (const Case& c : cases) {
        const LabelsOptions o = ParseLabelsOptions(c.args);
        EXPECT_EQ(o.output, c.output) << c.args.front();
        EXPECT_EQ(o.operand, c.operand) << c.args.front();
        EXPECT_EQ(o.settings.narrowWidth, c.narrow) << c.args.front();
    }
    EXPECT_EQ(ParseLabelsOptions({"-h"}).task, Task::Help);
    EXPECT_EQ(ParseLabelsOptions({"--version", "--narrow", "9"}).task, Task::Version);  // nothing else is read
    EXPECT_EQ(ParseLabelsOptions({"--title=", "l.txt"}).settings.title, "");  // given, and empty
}

TEST(LabelsOptions, UsageErrorsSayWhatIsWrong) {
    struct Case { Args args; std::string message; };
    const Case cases[] = {
        {{"--frobnicate", "l.txt"}, "unknown option --frobnicate (see --help)"},
        {{"-x", "l.txt"}, "unknown option -x (see --help)"},
        {{"--narrow", "3", "--narrow", "4", "l.txt"}, "--narrow is given more than once"},
        {{"-o", "a.pdf", "--output", "b.pdf", "l.txt"}, "--output is given more than once"},
        {{"--basic", "--basic", "l.txt"}, "--basic is given more than once"},
        {{"--dpi", "abc", "l.txt"}, "--dpi takes a whole number from 72 to 2400"},
        {{"--dpi", "99999999999999999999", "l.txt"}, "--dpi takes a whole number from 72 to 2400"},
        {{"--dpi", "300x", "l.txt"}, "--dpi takes a whole number from 72 to 2400"},
        {{"--height", "-76", "l.txt"}, "--height takes a whole number from 76 to 150"},
        {{"--max-chars", "", "l.txt"}, "--max-chars takes a whole number from 1 to 22"},
        {{"--paper", "Custom", "l.txt"}, "unknown paper size Custom"},
        {{"--paper", "Napkin", "l.txt"}, "unknown paper size Napkin"},
        {{"--encoding", "latin1", "l.txt"}, "--encoding takes big5, utf-8 or auto"},
        {{"--format", "png", "l.txt"}, "--format takes pdf, zpl, tspl or epl"},
        {{"-o", "l.tspl", "--dpi", "1200", "l.txt"},
         "--dpi for TSPL2 takes a label printer's resolution: 152, 203, 300 or 600 (6, 8, 12 or 24 dots a millimetre)"},
        {{"-o", "l.epl", "--no-whole-dots", "l.txt"}, "EPL2 puts every bar on whole dots: no --no-whole-dots"},
        {{"--stock", "Avery L7160", "--alignment-page", "--format", "tspl"},
         "--alignment-page is printed on plain paper: no TSPL2"},
        {{"-o", "l.ZPL", "--dpi", "1200", "l.txt"},
         "--dpi for ZPL takes a label printer's resolution: 152, 203, 300 or 600 (6, 8, 12 or 24 dots a millimetre)"},
        {{"--format", "zpl", "--dpi", "200", "l.txt"},
         "--dpi for ZPL takes a label printer's resolution: 152, 203, 300 or 600 (6, 8, 12 or 24 dots a millimetre)"},
        {{"-o", "l.zpl", "--no-whole-dots", "l.txt"}, "ZPL puts every bar on whole dots: no --no-whole-dots"},
        {{"--stock", "Avery L7160", "--alignment-page", "--format", "zpl"},
         "--alignment-page is printed on plain paper: no ZPL"},
        {{"--title", "😀", "l.txt"}, "--title: 字元 U+1F600 無法以 Big5 表示"},
        {{"--pattern", "\xA4\xA4"}, "argument 2 is not valid UTF-8"},
        {{"--title", "\xA4\xA4", "l.txt"}, "argument 2 is not valid UTF-8"},
        {{"l.txt\xFF"}, "argument 1 is not valid UTF-8"},
        {{"--pattern"}, "--pattern takes one VALUE"},
        {{"--caption-check", "l.txt"}, "--caption-check needs --check-character"},
        {{"--list-stock", "--pattern", "L7160"}, "--list-stock and --pattern are two tasks: give one"},
        {{"l.txt", "-o"}, "-o needs a value"},
        {{"l.txt", "--dpi"}, "--dpi needs a value"},
        {{"--basic=yes", "l.txt"}, "Unexpected value after '--basic'."},
        {{"-h=1"}, "Unexpected value after '-h'."},
        {{"--narrow=", "l.txt"}, "--narrow takes a whole number from 2 to 5"},
        {{"--output", "a.pdf", "-ob.pdf", "l.txt"}, "--output is given more than once"},
        {{"-hq", "l.txt"}, "unknown option -q (see --help)"},
        {{"-\xcd\xb9\x1b", "l.txt"}, "unknown option -\xcd\xb9 (see --help)"},  // a character, not its first byte
        {{}, "expected one FILE"},
        {{"a.txt", "b.txt"}, "expected one FILE"},
        {{"--printer", "q", "--dpi", "300", "l.txt"},
         "--printer prints on the queue's default paper at its default resolution: no --output, --dpi or --paper"},
        {{"--whole-dots", "--no-whole-dots", "l.txt"}, "--whole-dots and --no-whole-dots exclude each other"},
        {{"--whole-dots", "--whole-dots", "l.txt"}, "--whole-dots is given more than once"},
        {{"--stock", "Avery L7160", "--offset", "3;4", "l.txt"},
         "--offset 3;4: give X,Y in millimetres, each from -50 to 50, such as 0.5,-1.2"},
        {{"--stock", "Avery L7160", "--offset", "0,60", "l.txt"},
         "--offset 0,60: give X,Y in millimetres, each from -50 to 50, such as 0.5,-1.2"},
        {{"--offset", "1,1", "l.txt"}, "--offset moves what is printed on label stock: give --stock"},
        {{"--alignment-page"}, "--alignment-page outlines the labels of label stock: give --stock"},
        {{"--alignment-page", "--stock", "Avery L7160", "l.txt"}, "--alignment-page prints outlines, not a list: no FILE"},
    };
    for (const Case& c : cases) {
        try {
            ParseLabelsOptions(c.args);
            ADD_FAILURE() << "accepted " << testing::PrintToString(c.args);
        } catch (const UsageError& e) {
            EXPECT_EQ(e.message, c.message) << testing::PrintToString(c.args);
        }
    }
}
