// varrick-labels --verify and --verify-only: every label read back before anything is written.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "support/labels_run.h"
#include "support/pdf_pages.h"
#include "support/test_folder.h"
#include "text/big5.h"

namespace {

// Ten values that scan, in sorted order, each with a description.
std::string SoundList() {
    std::string list;
    for (int i = 0; i < 10; ++i) list += std::string("p-") + std::to_string(100 + i) + ";品名" + std::to_string(i) + "\r\n";
    return list;
}

class VerifyCommand : public testing::Test, protected TestFolder {
protected:
    // Lists are written in UTF-8 here and stored in Big5, as the program reads them.
    std::string WriteList(const std::string& name, const std::string& utf8) const {
        return TestFolder::WriteList(name, Utf8ToBig5(utf8));
    }
};

}  // namespace

TEST_F(VerifyCommand, SoundSheetsOfBothEditionsPassAndAreWrittenOnlyWithoutVerifyOnly) {
    const std::string list = WriteList("sound.txt", SoundList());
    const std::vector<std::string> editions[] = {{}, {"--basic"}};
    for (const auto& edition : editions) {
        for (const char* mode : {"--verify", "--verify-only"}) {
            const std::string pdf = Path("verified.pdf");
            std::filesystem::remove(pdf);
            std::vector<std::string> args = edition;
            args.insert(args.end(), {mode, "--dpi", "300", "-o", pdf, list});
            const Outcome run = Labels(args);
            const std::string what = (edition.empty() ? "full ASCII " : "basic ") + std::string(mode);
            EXPECT_EQ(run.code, 0) << what << run.err;
            EXPECT_EQ(run.err, "") << what;
            const bool written = std::string(mode) == "--verify";
            EXPECT_EQ(run.out, "verified 10 labels: all read back\n" +
                                   (written ? "wrote 10 entries on 1 page to " + pdf + "\n" : std::string()))
                << what;
            EXPECT_EQ(std::filesystem::exists(pdf), written) << what;
        }
    }
}

TEST_F(VerifyCommand, ALabelThatCannotScanIsListedAtItsPlaceAndNothingIsWritten) {
    // A value of Chinese characters alone expands to no symbol characters: start and stop
    // only. Sorted, it comes last: the eleventh label, row 4, column 2 of three columns.
    const std::string list = WriteList("bad.txt", SoundList() + "中文;品名\r\n");
    for (const char* mode : {"--verify", "--verify-only"}) {
        const std::string pdf = Path("bad.pdf");
        std::filesystem::remove(pdf);
        const Outcome run = Labels({mode, "--dpi", "300", "-o", pdf, list});
        EXPECT_EQ(run.code, 3) << mode;
        EXPECT_EQ(run.out, "") << mode;
        EXPECT_EQ(run.err,
                  "varrick-labels: page 1, row 4, column 2: value \"中文\" reads as nothing\n"
                  "varrick-labels: 1 of 11 labels cannot be read; nothing written\n")
            << mode;
        EXPECT_FALSE(std::filesystem::exists(pdf)) << mode;
    }
}

TEST_F(VerifyCommand, ALabelWhoseBarsDoNotCarryItsValueFailsWithWhatTheyRead) {
    // Full ASCII drops bytes above 127 and encodes a Big5 trail byte in the ASCII range
    // as itself: the bars of A中 read as A, those of 台灣 as xW. Both scan, neither is right.
    // A+B reads right as its symbols, ab only as full ASCII: both carry their values.
    const std::string list = WriteList("differs.txt", "A中;x\r\nOK-1;y\r\n台灣;z\r\nA+B;w\r\nab;v\r\n");
    const std::string pdf = Path("differs.pdf");
    const Outcome run = Labels({"--verify", "--dpi", "300", "-o", pdf, list});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.err,
              "varrick-labels: page 1, row 1, column 3: value \"A中\" reads as \"A\"\n"
              "varrick-labels: page 1, row 2, column 2: value \"台灣\" reads as \"xW\"\n"
              "varrick-labels: 2 of 5 labels cannot be read; nothing written\n");
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(VerifyCommand, WithoutVerifyTheSameSheetIsWrittenAsBefore) {
    const std::string pdf = Path("unverified.pdf");
    const Outcome run = Labels({"--dpi", "300", "-o", pdf, WriteList("bad.txt", SoundList() + "中文\r\n")});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote 11 entries on 1 page to " + pdf + "\n");
}
