#include "symbology/entry_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/app_error.h"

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
