// varrick-labels when the machine runs out of memory: an error, and the earlier sheet stays.
// Built where the global operator new can be replaced (not under ThreadSanitizer).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "commandline/labels_command.h"
#include "support/allocation_failure.h"

namespace {

const std::string kPrevious = "%PDF-1.4 the previous sheet, which must survive\n";

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(BadInput, RunningOutOfMemoryIsAnErrorAndTheEarlierSheetStays) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string out = dir.filePath("out.pdf").toStdString();
    const std::string list = dir.filePath("list.txt").toStdString();
    std::string lines;
    for (int i = 0; i < 400000; ++i) lines.append("P").append(std::to_string(100000 + i)).append(";x\n");  // about 4 MB
    Write(list, lines);
    Write(out, kPrevious);
    std::ostringstream stdOut, stdErr;
    std::istringstream stdIn;
    int code = 0;
    {
        const AllocationLimit limit(1 << 20);  // no block above 1 MB: the list does not fit
        code = RunLabelsCommand({"-o", out, list}, stdIn, stdOut, stdErr);
    }
    EXPECT_EQ(code, 2);
    EXPECT_EQ(stdErr.str(), "varrick-labels: out of memory\n");
    EXPECT_EQ(Contents(out), kPrevious);
}
