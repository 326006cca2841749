#include "symbology/entry_lines.h"

#include <algorithm>
#include <cstring>

std::vector<std::string> SplitEntryLines(std::string_view bytes) {
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    std::vector<std::string> lines;
    if (bytes.empty()) return lines;  // no data to hand memchr
    // Room for them all at once: a long list grown by doubling leaves the smaller copies behind.
    std::size_t breaks = 0;
    for (const char* at = bytes.data(); const void* found = std::memchr(at, '\n', static_cast<std::size_t>(bytes.data() + bytes.size() - at));
         at = static_cast<const char*>(found) + 1)
        ++breaks;
    lines.reserve(breaks + 1);
    // Each \n is found by memchr, and a \r only within its line: a byte at a time, this was
    // most of reading a long list. A \r ends a line of its own, and with a \n after it one.
    const std::size_t size = bytes.size();
    std::size_t start = 0;
    std::size_t newline = 0;  // the next \n at or after start, or size; looked for again once passed
    bool newlineFound = false;
    while (start < size) {
        if (!newlineFound || newline < start) {
            const void* found = std::memchr(bytes.data() + start, '\n', size - start);
            newline = found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : size;
            newlineFound = true;
        }
        if (const void* cr = std::memchr(bytes.data() + start, '\r', newline - start)) {
            const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes.data());
            lines.emplace_back(bytes.substr(start, at - start));
            start = at + (at + 1 < size && bytes[at + 1] == '\n' ? 2 : 1);
            continue;
        }
        lines.emplace_back(bytes.substr(start, newline - start));
        start = newline + 1;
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
