// varrick-labels' arguments: any argument vector either reads into options within the
// ranges the tool accepts, or is refused with a usage message that says something.
// The input is the arguments separated by NULs.
#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "commandline/labels_options.h"
#include "require.h"
#include "text/big5.h"

namespace {

constexpr std::size_t kMostArguments = 16;

std::vector<std::string> Arguments(std::string_view bytes) {
    std::vector<std::string> args;
    while (!bytes.empty() && args.size() < kMostArguments) {
        const std::size_t nul = bytes.find('\0');
        args.emplace_back(bytes.substr(0, nul));
        if (nul == std::string_view::npos) break;
        bytes.remove_prefix(nul + 1);
    }
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_labels_options";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const std::vector<std::string> args = Arguments(std::string_view(reinterpret_cast<const char*>(data), size));
    LabelsOptions o;
    try {
        o = ParseLabelsOptions(args);
    } catch (const UsageError& e) {
        REQUIRE(!e.message.empty());
        REQUIRE(IsValidUtf8(e.message));
        return 0;
    }
    const LabelSettings& s = o.settings;
    REQUIRE(s.narrowWidth >= 2 && s.narrowWidth <= 5);
    REQUIRE(s.barHeight >= 76 && s.barHeight <= 150);
    REQUIRE(s.maxChars >= 1 && s.maxChars <= 22);
    REQUIRE(o.dpi >= 72 && o.dpi <= 2400);
    REQUIRE(o.paper.isValid() && o.paper.id() != QPageSize::Custom);
    REQUIRE(!o.verifyOnly || o.verify);
    // FILE or VALUE is one of the arguments as given (an empty one is left to the reading);
    // a serial run stands for FILE, its end or its count given, never both.
    if (o.serial)
        REQUIRE(o.task == LabelsOptions::Task::Sheet && o.operand.empty() && o.serial->end.has_value() != o.serial->count.has_value());
    else if (o.task == LabelsOptions::Task::Sheet || o.task == LabelsOptions::Task::Pattern)
        REQUIRE(std::find(args.begin(), args.end(), o.operand) != args.end());
    // An offset moves labels on stock and is within any printer's error; the alignment page
    // outlines a product's labels and reads no list.
    if (o.offset)
        REQUIRE(o.stock && o.offset->x >= -kLargestOffset && o.offset->x <= kLargestOffset &&
                o.offset->y >= -kLargestOffset && o.offset->y <= kLargestOffset);
    if (o.task == LabelsOptions::Task::AlignmentPage) REQUIRE(o.stock && o.operand.empty());
    // Every argument the tool takes is text, and the title reaches the captions as Big5.
    for (const std::string& a : args) REQUIRE(IsValidUtf8(a));
    return 0;
}
