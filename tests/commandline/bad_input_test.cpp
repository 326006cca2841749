// varrick-labels given what it cannot use: every row fails with its own message and
// leaves the output's name as it found it, absent or holding the previous PDF.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "commandline/labels_command.h"
#include "support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

const std::string kPrevious = "%PDF-1.4 the previous sheet, which must survive\n";

enum class Place {
    Folder,      // the output in a writable folder of its own
    Missing,     // in a folder that does not exist
    IsFolder,    // the output's name is a folder
    ReadOnly,    // on a file system mounted read-only (binds root too)
    Full,        // on a file system with no room left
    Proc,        // under /proc, where nobody creates files
    SizeLimited, // in the folder, with files stopped at a few kilobytes (a disk filling part way)
};

struct Row {
    const char* what;
    std::vector<std::string> args;  // $LIST, $TMP and $OUT are filled in
    std::string list;               // bytes of $LIST
    Place place;
    int code;
    std::string firstLine;  // of standard error, tokens filled in
};

const std::string kBinary = [] {
    std::string bytes;
    unsigned state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        const char c = static_cast<char>(state >> 16);
        bytes += (c == '\0' || c == '\n' || c == '\r') ? '\x7F' : c;
    }
    return bytes;
}();

// Labels enough for ZPL II of several blocks.
const std::string kManyEntries = [] {
    std::string lines;
    for (int i = 0; i < 300; ++i) lines.append("A").append(std::to_string(1000 + i)).append("\n");
    return lines;
}();

const Row kRows[] = {
    {"a folder as FILE", {"$TMP"}, "", Place::Folder, 2, "varrick-labels: 無法讀取檔案 $TMP (Is a directory)"},
    {"a device that fails", {"/proc/self/mem"}, "", Place::Folder, 2,
     "varrick-labels: 無法讀取檔案 /proc/self/mem (Input/output error)"},
    {"a missing file", {"$TMP/沒有.txt"}, "", Place::Folder, 2,
     "varrick-labels: 無法開啟檔案 $TMP/沒有.txt (No such file or directory)"},
    {"a binary file", {"$LIST"}, kBinary, Place::Folder, 1, "$LIST:1: 資料過長."},
    // One whose NUL comes early is no list at all.
    {"an executable", {"$LIST"}, std::string("\x7F" "ELF\x02\x01\x01\0\0\0\x02\0", 12) + kBinary, Place::Folder, 2,
     "varrick-labels: 無法載入檔案 $LIST (不是 Big5 或 UTF-8 的文字檔)"},
    // Told where the list ended, then that nothing is left.
    {"a file of NULs", {"$LIST"}, std::string(512, '\0'), Place::Folder, 1,
     "varrick-labels: $LIST: 第1行有 NUL 字元，清單到此為止，其後的內容未載入"},
    {"invalid Big5 pairs, basic", {"--basic", "$LIST"}, "A\xFF\x30\n", Place::Folder, 1,
     "$LIST:1: 資料含有無效字元[\xEF\xBF\xBD]"},
    {"invalid Big5 pairs read as UTF-8", {"--encoding", "utf-8", "$LIST"}, "A\n\xA4\n", Place::Folder, 2,
     "varrick-labels: $LIST: 第2行不是有效的 UTF-8 文字"},
    {"a UTF-8 character Big5 cannot hold", {"$LIST"}, "A;螺絲\nB;😀\n", Place::Folder, 2,
     "varrick-labels: $LIST: 第2行: 字元 U+1F600 無法以 Big5 表示"},
    {"an output in a missing folder", {"$LIST"}, "A\n", Place::Missing, 2,
     "varrick-labels: 無法寫入檔案 $OUT (No such file or directory)"},
    {"an output that is a folder", {"$LIST"}, "A\n", Place::IsFolder, 2,
     "varrick-labels: 無法寫入檔案 $OUT (Filename refers to a directory)"},
    {"an output on a read-only file system", {"$LIST"}, "A\n", Place::ReadOnly, 2,
     "varrick-labels: 無法寫入檔案 $OUT (Existing file $OUT is not writable)"},
    {"an output on a full file system", {"$LIST"}, "A\n", Place::Full, 2,
     "varrick-labels: 無法寫入檔案 $OUT (No space left on device)"},
    // The save's close would put "Unknown error" in place of the system's reason.
    {"ZPL II on a full file system", {"--format", "zpl", "$LIST"}, "A\n", Place::Full, 2,
     "varrick-labels: 無法寫入檔案 $OUT (No space left on device)"},
    // A write cut short leaves Qt without a reason: the system's is told.
    {"a PDF past the file size limit", {"$LIST"}, "A\n", Place::SizeLimited, 2,
     "varrick-labels: 無法寫入檔案 $OUT (File too large)"},
    {"ZPL II past the file size limit", {"--format", "zpl", "$LIST"}, kManyEntries, Place::SizeLimited, 2,
     "varrick-labels: 無法寫入檔案 $OUT (File too large)"},
    {"an output under /proc", {"$LIST"}, "A\n", Place::Proc, 2,
     "varrick-labels: 無法寫入檔案 $OUT (No such file or directory)"},
    {"an absurd number", {"--dpi", "99999999999999999999", "$LIST"}, "A\n", Place::Folder, 2,
     "varrick-labels: --dpi takes a whole number from 72 to 2400"},
    {"a negative number", {"--narrow", "-3", "$LIST"}, "A\n", Place::Folder, 2,
     "varrick-labels: --narrow takes a whole number from 2 to 5"},
    {"a number that is not one", {"--height", "eighty", "$LIST"}, "A\n", Place::Folder, 2,
     "varrick-labels: --height takes a whole number from 76 to 150"},
    {"a repeated option", {"--max-chars", "5", "--max-chars", "6", "$LIST"}, "A\n", Place::Folder, 2,
     "varrick-labels: --max-chars is given more than once"},
    {"a paper without a size", {"--paper", "Custom", "$LIST"}, "A\n", Place::Folder, 2,
     "varrick-labels: unknown paper size Custom"},
    {"an unknown option", {"--colour", "red", "$LIST"}, "A\n", Place::Folder, 2,
     "varrick-labels: unknown option --colour (see --help)"},
    {"bytes that are no UTF-8", {"--title", "\xA4\xA4", "$LIST"}, "A\n", Place::Folder, 2,
     "varrick-labels: argument 4 is not valid UTF-8"},  // after -o OUT
};

std::string Fill(std::string text, const std::map<std::string, std::string>& tokens) {
    for (const auto& [token, value] : tokens)
        for (std::size_t at; (at = text.find(token)) != std::string::npos;)
            text.replace(at, token.size(), value);
    return text;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::optional<std::string> Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in || fs::is_directory(path)) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A tmpfs of its own, gone when this is: only root may mount one.
class Tmpfs {
public:
    Tmpfs(const std::string& where, const char* options) : where_(where) {
        fs::create_directories(where);
        mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options) == 0;
    }
    ~Tmpfs() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool MakeReadOnly() { return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    // Writes a filler until no byte more fits.
    void FillUp() {
        std::ofstream filler(where_ + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {}
    }
    void Unfill() { fs::remove(where_ + "/filler"); }

private:
    std::string where_;
    bool mounted_ = false;
};

}  // namespace

TEST(BadInput, EveryRowFailsWithItsMessageAndLeavesTheOutputAsItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string tmp = dir.path().toStdString();
    Tmpfs readOnly(tmp + "/ro", "size=1m");
    Tmpfs full(tmp + "/full", "size=256k");
    if (readOnly.mounted()) {
        Write(tmp + "/ro/out.pdf", kPrevious);
        ASSERT_TRUE(readOnly.MakeReadOnly());
    }
    fs::create_directories(tmp + "/out-folder.pdf");
    std::vector<std::string> skipped;

    for (const Row& row : kRows) {
        std::string out = tmp + "/out.pdf";
        bool canHoldPrevious = true;
        switch (row.place) {
            case Place::Folder: break;
            case Place::Missing: out = tmp + "/沒有/out.pdf"; canHoldPrevious = false; break;
            case Place::IsFolder: out = tmp + "/out-folder.pdf"; canHoldPrevious = false; break;
            case Place::ReadOnly: out = tmp + "/ro/out.pdf"; break;
            case Place::Full: out = tmp + "/full/out.pdf"; break;
            case Place::Proc: out = "/proc/labels.pdf"; canHoldPrevious = false; break;
            case Place::SizeLimited: break;
        }
        if ((row.place == Place::ReadOnly && !readOnly.mounted()) || (row.place == Place::Full && !full.mounted())) {
            skipped.push_back(row.what);
            continue;
        }
        const std::string list = tmp + "/list.txt";
        Write(list, row.list);
        const std::map<std::string, std::string> tokens = {{"$LIST", list}, {"$OUT", out}, {"$TMP", tmp}};
        std::vector<std::string> args = {"-o", out};
        for (const std::string& a : row.args) args.push_back(Fill(a, tokens));

        // Once with nothing under the output's name, once with an earlier sheet there.
        for (const bool previous : {false, true}) {
            if (previous && !canHoldPrevious) continue;
            if (row.place == Place::Full) {
                fs::remove(out);
                if (previous) Write(out, kPrevious);
                full.FillUp();
            } else if (row.place == Place::Folder || row.place == Place::SizeLimited) {
                fs::remove(out);
                if (previous) Write(out, kPrevious);
            } else if (row.place == Place::ReadOnly && !previous) {
                continue;  // the read-only file system holds the earlier sheet for good
            }
            const std::optional<std::string> before = Contents(out);
            std::ostringstream stdOut, stdErr;
            std::istringstream stdIn;
            std::optional<FileSizeLimit> limit;
            if (row.place == Place::SizeLimited) limit.emplace(4096);
            const int code = RunLabelsCommand(args, stdIn, stdOut, stdErr);
            limit.reset();
            SCOPED_TRACE(std::string(row.what) + (previous ? ", with an earlier sheet" : ""));
            EXPECT_EQ(code, row.code);
            EXPECT_EQ(FirstLine(stdErr.str()), Fill(row.firstLine, tokens));
            EXPECT_EQ(stdOut.str(), "");
            EXPECT_EQ(Contents(out), before);
            if (row.place == Place::IsFolder) {
                EXPECT_TRUE(fs::is_directory(out));
            } else if (!previous) {
                EXPECT_FALSE(fs::exists(out));
            }
            if (row.place == Place::Full) full.Unfill();
        }
    }
    // No stray temporary file was left beside the output.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(tmp)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"full", "list.txt", "out-folder.pdf", "out.pdf", "ro"}));
    if (!skipped.empty())
        GTEST_SKIP() << "no tmpfs could be mounted (not root?): skipped " << testing::PrintToString(skipped);
}
