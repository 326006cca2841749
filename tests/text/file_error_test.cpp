#include "text/file_error.h"

#include <gtest/gtest.h>

#include "text/big5.h"

TEST(FileError, BothFormsShowThePathAsTyped) {
    struct Case { std::string path, detail, big5, utf8; };
    const Case cases[] = {
        {"不存在.txt", "No such file or directory",
         Big5("無法開啟檔案 不存在.txt (No such file or directory)"), "無法開啟檔案 不存在.txt (No such file or directory)"},
        // Big5 has no emoji: the box shows a mark where it stood, the terminal the path itself.
        {"/tmp/😀/清單.txt", "", Big5("無法開啟檔案 /tmp/?/清單.txt"), "無法開啟檔案 /tmp/😀/清單.txt"},
    };
    for (const Case& c : cases) {
        const FileError e("無法開啟檔案 ", c.path, c.detail);
        EXPECT_EQ(e.message(), c.big5) << c.path;
        EXPECT_EQ(e.utf8Text(), c.utf8) << c.path;
        EXPECT_EQ(Big5ToUtf8(e.message()).find("\xEF\xBF\xBD"), std::string::npos) << c.path;
    }
}
