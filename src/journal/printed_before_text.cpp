#include "journal/printed_before_text.h"

#include "text/big5.h"

namespace {

constexpr std::size_t kValuesNamed = 5;

}  // namespace

std::string PrintedBeforeWarning(const std::vector<PrintedValue>& printed) {
    if (printed.empty()) return {};
    std::string text = std::to_string(printed.size()) + Big5(" 個條碼值已印過：");
    for (std::size_t i = 0; i < printed.size() && i < kValuesNamed; ++i) {
        if (i > 0) text += Big5("、");
        const PrintedValue& p = printed[i];
        text += p.value + Big5("（") + p.whenUtc.toLocalTime().toString("yyyy-MM-dd HH:mm").toStdString() + ' ' +
                Utf8ToBig5Lossy(p.host) + Big5("）");
    }
    if (printed.size() > kValuesNamed) text += Big5("、…");
    return text;
}
