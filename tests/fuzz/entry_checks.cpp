// Split, check and encode, both editions, every maximum length, and the element walk.
// The first two bytes choose the edition, the maximum length, the entry's position and
// the bar widths; the rest is the entry.
#include <cstdlib>
#include <string>
#include <string_view>

#include "require.h"
#include "symbology/code39.h"
#include "symbology/code39_tables.h"
#include "symbology/element_walk.h"
#include "symbology/entries.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

// Every symbol character's nine elements hold three wide ones, so a character takes
// 6 narrow + 3 wide widths and one narrow gap; bars never touch or overlap.
void CheckWalk(std::string_view symbols, int narrow, int wide, int startX) {
    const BarRun run = WalkElements(symbols, narrow, wide, startX);
    const auto count = static_cast<long long>(symbols.size());
    REQUIRE(static_cast<long long>(run.bars.size()) == 5 * count);
    REQUIRE(run.endX == startX + count * (7 * narrow + 3 * wide));
    int previousEnd = startX - narrow;
    for (const Bar& bar : run.bars) {
        REQUIRE(bar.width == narrow || bar.width == wide);
        REQUIRE(bar.x >= previousEnd + narrow);
        previousEnd = bar.x + bar.width;
    }
    REQUIRE(run.bars.empty() || previousEnd == run.endX - narrow);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 2)
        return 0;
    const Edition edition = (data[0] & 1) ? Edition::Basic : Edition::FullAscii;
    const int maxChars = 1 + (data[0] >> 1) % 22;
    const int position = 1 + (data[0] >> 6) * 1000;
    const int narrow = 1 + (data[1] & 7);
    const int wide = narrow * (2 + ((data[1] >> 3) & 1));
    const std::string_view entry(reinterpret_cast<const char*>(data + 2), size - 2);

    const SplitResult split = SplitEntry(entry);
    REQUIRE(split.value.find(';') == std::string::npos);
    REQUIRE(split.value.size() == entry.size() ||
            split.value + ";" + split.description == entry);

    std::string tested;
    try {
        tested = CheckEntry(entry, position, edition, maxChars);
    } catch (const AppError& e) {
        // Every refusal names the entry by its place in the list.
        const std::string prefix = Big5("第") + std::to_string(position) + Big5("筆資料");
        REQUIRE(e.message().rfind(prefix, 0) == 0);
        return 0;
    }
    REQUIRE(static_cast<int>(tested.size()) <= maxChars);
    REQUIRE(tested.find(';') == std::string::npos);
    if (edition == Edition::Basic)
        for (const char c : tested)
            REQUIRE(IsSymbolCharacter(c) && c != kStartStop);

    if (!IsDrawableValue(split.value))
        return 0;
    const std::string symbols = EncodeValue(split.value, edition);
    REQUIRE(symbols.size() >= 2 && symbols.front() == kStartStop && symbols.back() == kStartStop);
    for (std::size_t i = 1; i + 1 < symbols.size(); ++i)
        REQUIRE(IsSymbolCharacter(symbols[i]) && symbols[i] != kStartStop);
    if (edition == Edition::Basic)
        REQUIRE(symbols.size() == split.value.size() + 2);
    CheckWalk(symbols, narrow, wide, data[1] >> 4);
    return 0;
}
