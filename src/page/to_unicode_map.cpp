#include "page/to_unicode_map.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Qt writes no more to a block; the format allows 100.
constexpr std::size_t kMostInABlock = 100;

struct Mapping {
    unsigned code;
    std::u16string text;
};

// The hex strings of a line, "<0001> <0004> [<7D05> <2F8A> ]", in order; nothing for any
// other token.
std::optional<std::vector<std::string>> HexStrings(const std::string& line, bool& array) {
    std::vector<std::string> strings;
    array = false;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == ']') {
            ++i;
        } else if (c == '[') {
            array = true;
            ++i;
        } else if (c == '<') {
            const std::size_t end = line.find('>', i);
            if (end == std::string::npos) return std::nullopt;
            strings.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            return std::nullopt;
        }
    }
    return strings;
}

std::optional<unsigned> Code(const std::string& hex) {
    if (hex.empty() || hex.size() > 8) return std::nullopt;
    unsigned n = 0;
    for (const char c : hex) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        n = n * 16 + static_cast<unsigned>(digit);
    }
    return n;
}

// UTF-16 big-endian, four hex digits a unit.
std::optional<std::u16string> Text(const std::string& hex) {
    if (hex.empty() || hex.size() % 4 != 0) return std::nullopt;
    std::u16string text;
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        const std::optional<unsigned> unit = Code(hex.substr(i, 4));
        if (!unit) return std::nullopt;
        text += static_cast<char16_t>(*unit);
    }
    return text;
}

std::string Hex(unsigned n, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, n);
    return text;
}

// One line of a bfchar or bfrange block, as mappings; false when it reads otherwise.
bool Read(const std::string& line, bool range, std::vector<Mapping>& mappings) {
    bool array = false;
    const std::optional<std::vector<std::string>> strings = HexStrings(line, array);
    if (!strings) return false;
    if (!range) {
        const std::optional<unsigned> code = strings->size() == 2 ? Code((*strings)[0]) : std::nullopt;
        const std::optional<std::u16string> text = code ? Text((*strings)[1]) : std::nullopt;
        if (!text) return false;
        mappings.push_back({*code, *text});
        return true;
    }
    if (strings->size() < 3) return false;
    const std::optional<unsigned> low = Code((*strings)[0]), high = Code((*strings)[1]);
    if (!low || !high || *high < *low || *high - *low >= 0x10000) return false;
    const unsigned count = *high - *low + 1;
    if (array ? strings->size() != count + 2 : strings->size() != 3) return false;
    for (unsigned i = 0; i < count; ++i) {
        std::optional<std::u16string> text = Text((*strings)[array ? i + 2 : 2]);
        if (!text) return false;
        if (!array) text->back() = static_cast<char16_t>(text->back() + i);  // the last byte counts up
        mappings.push_back({*low + i, *text});
    }
    return true;
}

bool StartsBlock(const std::string& line, bool& range) {
    std::istringstream words(line);
    unsigned count = 0;
    std::string keyword, more;
    if (!(words >> count >> keyword) || (words >> more)) return false;
    range = keyword == "beginbfrange";
    return range || keyword == "beginbfchar";
}

}  // namespace

std::string FixedToUnicode(const std::string& cmap, const ToUnicodeFixes& fixes) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < cmap.size();) {
        const std::size_t end = cmap.find('\n', at);
        lines.push_back(cmap.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? cmap.size() : end + 1;
    }
    std::vector<Mapping> mappings;
    std::size_t first = lines.size(), last = 0;
    bool range = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!StartsBlock(lines[i], range)) continue;
        if (first != lines.size() && last + 1 != i) return cmap;  // something between blocks
        first = std::min(first, i);
        const std::string end = range ? "endbfrange" : "endbfchar";
        for (++i; i < lines.size() && lines[i] != end; ++i)
            if (!Read(lines[i], range, mappings)) return cmap;
        if (i == lines.size()) return cmap;
        last = i;
    }
    if (first == lines.size()) return cmap;

    bool changed = false;
    for (Mapping& m : mappings) {
        if (m.text.size() != 1) continue;
        const auto fix = fixes.find(m.text.front());
        if (fix == fixes.end()) continue;
        m.text.front() = fix->second;
        changed = true;
    }
    if (!changed) return cmap;

    std::string fixed;
    for (std::size_t i = 0; i < first; ++i) fixed += lines[i] + "\n";
    for (std::size_t begin = 0; begin < mappings.size(); begin += kMostInABlock) {
        const std::size_t end = std::min(mappings.size(), begin + kMostInABlock);
        fixed += std::to_string(end - begin) + " beginbfchar\n";
        for (std::size_t i = begin; i < end; ++i) {
            fixed += "<" + Hex(mappings[i].code, 4) + "> <";
            for (const char16_t unit : mappings[i].text) fixed += Hex(unit, 4);
            fixed += ">\n";
        }
        fixed += "endbfchar\n";
    }
    for (std::size_t i = last + 1; i < lines.size(); ++i) fixed += lines[i] + "\n";
    if (cmap.back() != '\n') fixed.pop_back();
    return fixed;
}
