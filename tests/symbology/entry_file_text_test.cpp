// The list written as a file reads back as the same list.
#include "symbology/entry_file_text.h"

#include <gtest/gtest.h>

#include <sstream>

#include "symbology/entry_file.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {
using Strings = std::vector<std::string>;

Strings ReadBack(const std::string& text) {
    std::istringstream in(text);
    return ReadEntryStream(in, "-").entries;
}
}  // namespace

TEST(EntryFileText, EachEntryIsALineInBig5OrUtf8AndReadsBackTheSame) {
    const Strings entries{"", " ;blank", "A1;" + Big5("螺絲"), "b-2;x;y", "\t$%"};
    const std::string big5 = EntryFileText(entries, ListEncoding::Big5);
    EXPECT_EQ(big5, "\r\n ;blank\r\nA1;" + Big5("螺絲") + "\r\nb-2;x;y\r\n\t$%\r\n");
    EXPECT_EQ(ReadBack(big5), entries);

    const std::string utf8 = EntryFileText(entries, ListEncoding::Utf8);
    EXPECT_EQ(utf8, "\r\n ;blank\r\nA1;螺絲\r\nb-2;x;y\r\n\t$%\r\n");
    EXPECT_EQ(ReadBack(utf8), entries);

    // A list of one empty entry is one line, not an empty file.
    EXPECT_EQ(ReadBack(EntryFileText({""}, ListEncoding::Big5)), Strings{""});
    EXPECT_EQ(EntryFileText({}, ListEncoding::Big5), "");
}

TEST(EntryFileText, AnEntryThatWouldNotComeBackAsItIsIsRefusedByItsPlace) {
    struct Case {
        Strings entries;
        ListEncoding encoding;
        const char* message;
    };
    const Case cases[] = {
        {{"A", "B\nC"}, ListEncoding::Big5, "第2筆含有換行或 NUL 字元，存成一行就會變成別的項目"},
        {{"A\rB"}, ListEncoding::Utf8, "第1筆含有換行或 NUL 字元，存成一行就會變成別的項目"},
        {{"A", "B", std::string("C\0D", 3)}, ListEncoding::Big5, "第3筆含有換行或 NUL 字元，存成一行就會變成別的項目"},
        // A lead byte without its trail is no Big5 character: as UTF-8 it would become U+FFFD.
        {{"A", "B\xA4"}, ListEncoding::Utf8, "第2筆含有不是 Big5 文字的位元組，無法存成 UTF-8"},
    };
    for (const Case& c : cases) {
        try {
            EntryFileText(c.entries, c.encoding);
            ADD_FAILURE() << "written: " << c.message;
        } catch (const AppError& e) {
            EXPECT_EQ(Big5ToUtf8(e.message()), c.message);
        }
    }
    // As Big5 such bytes are written as they stand, as they were read.
    EXPECT_EQ(EntryFileText({"B\xA4"}, ListEncoding::Big5), "B\xA4\r\n");
}
