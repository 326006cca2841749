#include "symbology/entry_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <sstream>

#include "text/big5.h"
#include "text/file_error.h"

TEST(EntryLines, LineBreaksNulAndEmptyLines) {
    using Lines = std::vector<std::string>;
    struct Case { std::string bytes; Lines lines; };
    const Case cases[] = {
        {"B\r\nC\n\nA\r", {"B", "C", "", "A"}},
        {"A\n\rB", {"A", "", "B"}},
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
    const std::string path = testing::TempDir() + "entries.txt";
    { std::ofstream(path, std::ios::binary) << "\xA4\x40;\xA4\x41\r\nZ"; }
    EXPECT_EQ(ReadEntryFile(path), (std::vector<std::string>{"\xA4\x40;\xA4\x41", "Z"}));
    std::remove(path.c_str());
    try {
        ReadEntryFile(path);
        FAIL();
    } catch (const AppError& e) {
        EXPECT_NE(e.message().find(path), std::string::npos);
    }
}

TEST(EntryLines, WhatCannotBeReadIsAFileErrorNamingIt) {
    struct Case { std::string path; std::string lead; };
    const Case cases[] = {
        {testing::TempDir(), "無法讀取檔案 "},        // a folder opens, then fails to read
        {"/proc/self/mem", "無法讀取檔案 "},           // reading at offset 0 fails with EIO
        {testing::TempDir() + "不存在.txt", "無法開啟檔案 "},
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
    EXPECT_EQ(ReadEntryStream(in, "-"), (std::vector<std::string>{Utf8ToBig5("A;螺絲"), "B"}));
}
