#include "commandline/labels_command.h"

#include <algorithm>
#include <charconv>

#include "platform/app_error.h"
#include "platform/big5.h"
#include "symbology/code39.h"
#include "symbology/entries.h"

namespace {

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: varrick-labels --pattern [--basic] [--max-chars N] VALUE\n";

struct UsageError {
    std::string message;
};

int ParseInt(const std::string& text, int low, int high, const std::string& option) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError{option + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high)};
    return value;
}

// The symbol string and, per character, its nine elements.
int PrintPattern(const std::string& utf8Value, Edition edition, int maxChars, std::ostream& out) {
    const std::string entry = Utf8ToBig5(utf8Value);
    CheckEntry(entry, 1, edition, maxChars);
    const SplitResult split = SplitEntry(entry);
    if (!IsDrawableValue(split.value))
        throw AppError(Big5("沒有可印製條碼資料"));
    const std::string symbols = EncodeValue(split.value, edition);
    out << symbols << '\n';
    for (std::size_t i = 0; i < symbols.size(); ++i)
        out << (i ? " " : "") << ElementPattern(symbols[i]);
    out << '\n';
    return 0;
}

}  // namespace

int RunLabelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        bool pattern = false;
        Edition edition = Edition::FullAscii;
        int maxChars = 10;
        std::vector<std::string> operands;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            auto next = [&]() -> const std::string& {
                if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
                return args[++i];
            };
            if (a == "--pattern") pattern = true;
            else if (a == "--basic") edition = Edition::Basic;
            else if (a == "--max-chars") maxChars = ParseInt(next(), 1, 22, a);
            else if (a == "--help" || a == "-h") { out << kUsage; return 0; }
            else if (a == "--") { operands.insert(operands.end(), args.begin() + i + 1, args.end()); break; }
            else if (a.size() > 1 && a[0] == '-') throw UsageError{"unknown option " + a};
            else operands.push_back(a);
        }
        if (!pattern || operands.size() != 1)
            throw UsageError{"expected --pattern and one VALUE"};
        return PrintPattern(operands[0], edition, maxChars, out);
    } catch (const UsageError& e) {
        err << "varrick-labels: " << e.message << '\n' << kUsage;
        return kExitUsage;
    } catch (const AppError& e) {
        std::string text = Big5ToUtf8(ErrorDisplayText(e.message()));
        std::replace(text.begin(), text.end(), '\r', '\n');  // the message's line break, for a terminal
        err << text << '\n';
        return kExitRefused;
    }
}
