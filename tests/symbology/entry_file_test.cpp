#include "symbology/entry_file.h"
#include "symbology/entry_lines.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/memory_limit.h"
#include "text/big5.h"
#include "text/file_error.h"

TEST(EntryLines, LineBreaksNulAndEmptyLines) {
    using Lines = std::vector<std::string>;
    struct Case { std::string bytes; Lines lines; };
    const Case cases[] = {
        {"B\r\nC\n\nA\r", {"B", "C", "", "A"}},
        {"A\n\rB", {"A", "", "B"}},
        {"A\rB\r\nC\r\rD", {"A", "B", "C", "", "D"}},
        {"A\nB", {"A", "B"}},
        {"A\n", {"A"}},
        {"", {}},
        {"\n", {""}},
        {std::string("A\nB\n\0C\nD", 8), {"A", "B"}},
        {"X\nX\n", {"X", "X"}},
        {"  lead ; keep \t\n", {"  lead ; keep \t"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitEntryLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(EntryLines, ReadsFilesAsBytesAndNamesAFileItCannotOpen) {
    const QTemporaryDir folder;
    const std::string path = folder.filePath("entries.txt").toStdString();
    { std::ofstream(path, std::ios::binary) << "\xA4\x40;\xA4\x41\r\nZ"; }
    EXPECT_EQ(ReadEntryFile(path).entries, (std::vector<std::string>{"\xA4\x40;\xA4\x41", "Z"}));
    std::remove(path.c_str());
    try {
        ReadEntryFile(path);
        FAIL();
    } catch (const AppError& e) {
        EXPECT_NE(e.message().find(path), std::string::npos);
    }
}

TEST(EntryLines, WhatCannotBeReadIsAFileErrorNamingIt) {
    const QTemporaryDir folder;
    struct Case { std::string path; std::string lead; };
    const Case cases[] = {
        {folder.path().toStdString(), "無法讀取檔案 "},        // a folder opens, then fails to read
        {"/proc/self/mem", "無法讀取檔案 "},           // reading at offset 0 fails with EIO
        {folder.filePath("不存在.txt").toStdString(), "無法開啟檔案 "},
    };
    for (const Case& c : cases) {
        try {
            ReadEntryFile(c.path);
            ADD_FAILURE() << "read " << c.path;
        } catch (const FileError& e) {
            EXPECT_EQ(e.utf8Text().rfind(c.lead + c.path + " (", 0), 0u) << e.utf8Text();
            EXPECT_EQ(e.message().rfind(Utf8ToBig5(c.lead) + Utf8ToBig5(c.path) + " (", 0), 0u) << e.utf8Text();
        }
    }
}

TEST(EntryLines, StreamsAreReadAsFilesAre) {
    std::istringstream in("\xEF\xBB\xBF" "A;螺絲\nB\n");
    EXPECT_EQ(ReadEntryStream(in, "-").entries, (std::vector<std::string>{Utf8ToBig5("A;螺絲"), "B"}));
}

TEST(EntryLines, ANulEndsTheListWhereItStandsAndNamesItsLine) {
    struct Case { std::string bytes; std::vector<std::string> entries; int line; };
    const Case cases[] = {
        {std::string("A1;one\nB2;t\0wo\nC3;three\n", 24), {"A1;one", "B2;t"}, 2},
        {std::string("A\r\n\0B", 5), {"A"}, 2},
        {std::string("\0A", 2), {}, 1},
        {"A\nB\n", {"A", "B"}, 0},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        const EntryList list = ReadEntryStream(in, "-");
        EXPECT_EQ(list.entries, c.entries) << testing::PrintToString(c.bytes);
        EXPECT_EQ(list.endedAtNulLine, c.line) << testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(NulEndWarning(2).rfind(Utf8ToBig5("第2行"), 0), 0u);
}

namespace {

// A stream that never ends, as `yes 'A1;desc'` into a pipe: the same line over and over.
class EndlessLines : public std::streambuf {
public:
    explicit EndlessLines(std::string line) : line_(std::move(line)) {}

protected:
    int_type underflow() override {
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_.front());
    }

private:
    std::string line_;
};

}  // namespace

// A list is held whole as it is read, so it has a bound, named in the refusal; a list of
// just that size is read. Without one, a pipe that never ends took every byte of memory.
TEST(EntryLines, AListLargerThanTheBoundIsRefusedNamingIt) {
    constexpr std::size_t kMost = 1 << 20;
    EndlessLines endless("A1;desc\n");
    std::istream in(&endless);
    try {
        const MemoryLimit limit(256u << 20);
        ReadEntryStream(in, "-", ListEncoding::Auto, kMost);
        ADD_FAILURE() << "read";
    } catch (const FileError& e) {
        EXPECT_EQ(e.utf8Text(), "無法載入檔案 - (大於 1 MiB，超過能讀取的上限)");
    }
    std::istringstream whole(std::string(kMost - 2, 'A') + "\nB");
    EXPECT_EQ(ReadEntryStream(whole, "-", ListEncoding::Auto, kMost).entries,
              (std::vector<std::string>{std::string(kMost - 2, 'A'), "B"}));
    std::istringstream over(std::string(kMost, 'A') + "\n");
    EXPECT_THROW(ReadEntryStream(over, "-", ListEncoding::Auto, kMost), FileError);
    static_assert(kLargestList == std::size_t{1} << 30);
}

TEST(EntryLines, ReadingStopsAtTheNulInsteadOfReadingOn) {
    // Endless zeros: a reading that went on to the end would never end.
    const EntryList list = ReadEntryFile("/dev/zero");
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(list.endedAtNulLine, 1);
}

TEST(EntryLines, ADescriptionLongerThanAnyLabelPrintsIsCutAndItsLineNamed) {
    const std::string wide(kLongestDescription + 1000, 'x');
    std::string pairs = "X";  // then double-byte characters, the limit falling inside one
    while (pairs.size() <= kLongestDescription) pairs += "\xA4\x40";
    const std::string exact(kLongestDescription, 'y');
    struct Case { std::string bytes; std::vector<std::string> entries; std::vector<int> cut; };
    const Case cases[] = {
        {"A1;short\nB2;" + wide + "\nC3", {"A1;short", "B2;" + wide.substr(0, kLongestDescription), "C3"}, {2}},
        {"A1;" + pairs + "\n", {"A1;" + pairs.substr(0, kLongestDescription - 1)}, {1}},
        {"A1;" + exact + "\nB2;;" + wide + "\n" + wide, {"A1;" + exact, "B2;;" + wide.substr(0, kLongestDescription - 1), wide},
         {2}},
        {"A1;" + wide + "\n\nB2;" + wide, {"A1;" + wide.substr(0, kLongestDescription), "", "B2;" + wide.substr(0, kLongestDescription)},
         {1, 3}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        const EntryList list = ReadEntryStream(in, "-");
        EXPECT_EQ(list.entries, c.entries);
        EXPECT_EQ(list.cutDescriptionLines, c.cut);
    }
    EXPECT_EQ(Big5ToUtf8(LongDescriptionWarning({2})), "第2行的說明長於 16384 位元組，只保留前 16384 位元組");
    EXPECT_EQ(Big5ToUtf8(LongDescriptionWarning({3, 9, 12})), "第3行的說明長於 16384 位元組，只保留前 16384 位元組（共 3 行）");
}

// A binary file read on would be one entry of junk in place of the list: it is refused. A text
// whose list a NUL ends later, or at once, still reads as the NUL rule says.
TEST(EntryLines, AnEvidentlyBinaryFileIsRefusedAndATextWithANulIsNot) {
    struct Case {
        const char* what;
        std::string bytes;
        bool binary;
    };
    const Case cases[] = {
        {"an executable's header", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10), true},
        {"a JPEG image", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), true},
        {"UTF-16 text", std::string("\xFF\xFE" "A\0\n\0", 6), true},
        // Its NUL comes after a line break, but after control characters no text holds.
        {"a PNG image", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), true},
        {"a zip archive", std::string("PK\x03\x04\x14\0\0\0", 8), true},
        {"a NUL on a later line", std::string("A1;one\nB2;t\0wo\n", 15), false},
        {"a NUL at the very start", std::string("\0A", 2), false},
        {"tabs and form feeds before a later NUL", std::string("A\tx\f\nB\0", 7), false},
        {"a NUL past the bytes looked at", std::string(kBinarySniffBytes, 'A') + std::string("\0", 1), false},
        {"no NUL at all", "\x01\x02\x03\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsEvidentlyBinary(c.bytes), c.binary) << c.what;
        std::istringstream in(c.bytes);
        try {
            ReadEntryStream(in, "list.bin");
            EXPECT_FALSE(c.binary) << c.what << " was read";
        } catch (const FileError& e) {
            EXPECT_TRUE(c.binary) << c.what << ": " << e.utf8Text();
            EXPECT_EQ(e.utf8Text(), "無法載入檔案 list.bin (不是 Big5 或 UTF-8 的文字檔)") << c.what;
        }
    }
}
