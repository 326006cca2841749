#include "symbology/entry_lines.h"

#include <algorithm>

std::vector<std::string> SplitEntryLines(std::string_view bytes) {
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    std::vector<std::string> lines;
    // Room for them all at once: a long list grown by doubling leaves the smaller copies behind.
    lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(bytes.substr(start, i - start));
        i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    return lines;
}

int NulLine(std::string_view bytes) {
    const std::size_t nul = bytes.find('\0');
    if (nul == std::string_view::npos) return 0;
    const std::string_view before = bytes.substr(0, nul);
    // The NUL opens a line of its own when nothing or a break comes before it.
    const bool fresh = before.empty() || before.back() == '\n' || before.back() == '\r';
    return static_cast<int>(SplitEntryLines(before).size()) + (fresh ? 1 : 0);
}

bool IsEvidentlyBinary(std::string_view bytes) {
    const std::size_t nul = bytes.substr(0, kBinarySniffBytes).find('\0');
    if (nul == std::string_view::npos || nul == 0) return false;
    const std::string_view before = bytes.substr(0, nul);
    if (before.find_first_of("\r\n") == std::string_view::npos) return true;
    return std::any_of(before.begin(), before.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 32 && c != '\t' && c != '\n' && c != '\f' && c != '\r';
    });
}
