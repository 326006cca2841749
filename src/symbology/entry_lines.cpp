#include "symbology/entry_lines.h"

#include <algorithm>

std::vector<std::string> SplitEntryLines(std::string_view bytes) {
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    constexpr std::size_t npos = std::string_view::npos;
    // Room for them all at once: a long list grown by doubling leaves the smaller copies behind.
    std::size_t breaks = 0;
    for (std::size_t at = bytes.find('\n'); at != npos; at = bytes.find('\n', at + 1)) ++breaks;
    std::vector<std::string> lines;
    lines.reserve(breaks + 1);
    // Each \n is found by memchr (as find does), and a \r only within its line: a byte at a
    // time, this was most of reading a long list. A \r ends a line of its own, and with a \n
    // after it one.
    const std::size_t size = bytes.size();
    std::size_t start = 0;
    std::size_t newline = bytes.find('\n');  // the next \n at or after start; looked for again once passed
    while (start < size) {
        if (newline < start) newline = bytes.find('\n', start);
        const std::size_t end = std::min(newline, size);
        if (const std::size_t cr = bytes.substr(0, end).find('\r', start); cr != npos) {
            lines.emplace_back(bytes.substr(start, cr - start));
            start = cr + (cr + 1 < size && bytes[cr + 1] == '\n' ? 2 : 1);
            continue;
        }
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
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
