/*
 * Finds entries that would draw the same bars and words a warning about them. FindDuplicateValues
 * hashes every entry's symbols in parallel and sorts by hash, so that possible duplicates lie side
 * by side; it then rebuilds the symbols within each run to confirm them. DuplicateWarning works
 * from the totals and the few named values in that result alone.
 */
#include "symbology/duplicate_values.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string_view>

#include "symbology/code39.h"
#include "symbology/entries.h"
#include "symbology/scanned_value.h"
#include "text/big5.h"
#include "threads/parallel_sort.h"
#include "threads/parallel_work.h"

namespace {

// A value longer than this is cut in the warning, which has to fit a status line.
constexpr std::size_t kShownValueBytes = 24;

// Only the hash and the entry's position are kept; the symbols are built again for the few entries
// whose hashes meet.
struct Keyed {
    std::uint64_t hash;
    std::uint32_t index;
};

// Without a semicolon, find gives npos and substr returns the whole entry. "ABC;2" gives "ABC".
std::string_view ValueOf(std::string_view entry) { return entry.substr(0, entry.find(';')); }

// What the bars carry; empty when there is nothing to draw.
std::string SymbolKey(std::string_view entry, Edition edition) {
    const std::string_view value = ValueOf(entry);
    if (!IsDrawableValue(value)) return {};
    // Comparing symbols rather than values makes "abc" and "ABC" duplicates in the Basic edition.
    // No check character is needed: equal data would get equal ones. A length of 2 is start and
    // stop alone.
    std::string symbols = EncodeValue(value, edition);
    return symbols.size() > 2 ? symbols : std::string();
}

std::string Shown(std::string_view entry, Edition edition) {
    const std::string_view value = ValueOf(entry);
    const std::string shown = ScanValue(value, EncodeValue(value, edition), edition).shown;
    // The cut is made on a character boundary, so no double-byte character is split, and the
    // ellipsis is added only when something was dropped.
    const std::string_view cut = CharacterPrefix(shown, kShownValueBytes);
    return cut.size() < shown.size() ? std::string(cut) + Big5("…") : shown;
}

}  // namespace

DuplicateValues FindDuplicateValues(const std::vector<std::string>& entries, Edition edition) {
    // Each entry's key in its own place, on several threads; those with nothing to draw go after.
    constexpr std::uint32_t kNoKey = UINT32_MAX;
    // Sized beforehand so that each thread writes only the places of its own slice, and no lock is
    // needed.
    std::vector<Keyed> keyed(entries.size());
    const std::hash<std::string_view> hash;
    ForEachSliceInParallel(entries.size(), [&](std::size_t begin, std::size_t end, std::size_t) {
        for (std::size_t i = begin; i < end; ++i) {
            const std::string key = SymbolKey(entries[i], edition);
            // The index marks an empty key, since 0 could be a real hash. Positions are held in 32
            // bits, so the list may have at most UINT32_MAX entries.
            keyed[i] = key.empty() ? Keyed{0, kNoKey} : Keyed{hash(key), static_cast<std::uint32_t>(i)};
        }
    });
    std::erase_if(keyed, [](const Keyed& k) { return k.index == kNoKey; });
    // No two alike: the index decides between equal hashes.
    SortInParallel(keyed, [](const Keyed& a, const Keyed& b) { return a.hash != b.hash ? a.hash < b.hash : a.index < b.index; });

    struct Group {
        std::uint32_t first;
        std::size_t count;
    };
    std::vector<Group> repeated;
    for (std::size_t run = 0; run < keyed.size();) {
        std::size_t end = run + 1;
        while (end < keyed.size() && keyed[end].hash == keyed[run].hash) ++end;
        // A hash that occurs once cannot have a duplicate, so its symbols are not rebuilt.
        if (end - run > 1) {
            // Equal hashes are nearly always equal symbols; the symbols decide. Each member
            // joins the first group of its symbols, which keeps its lowest index.
            std::vector<std::pair<std::string, Group>> groups;
            for (std::size_t k = run; k < end; ++k) {
                std::string key = SymbolKey(entries[keyed[k].index], edition);
                const auto same = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
                if (same != groups.end())
                    ++same->second.count;
                else
                    groups.push_back({std::move(key), Group{keyed[k].index, 1}});
            }
            // Different symbols that merely share a hash end up in groups of one and are dropped
            // here.
            for (const auto& [key, group] : groups)
                if (group.count > 1) repeated.push_back(group);
        }
        run = end;
    }

    DuplicateValues found;
    found.values = repeated.size();
    // Each count includes the first occurrence: one value used three times and another twice give
    // 2 values and 5 entries.
    for (const Group& g : repeated) found.entries += g.count;
    const auto named = repeated.begin() + static_cast<std::ptrdiff_t>(std::min(repeated.size(), kRepeatedValuesNamed));
    // The groups arrive in hash order. Only those to be named need sorting, by where their value
    // first appears in the list.
    std::partial_sort(repeated.begin(), named, repeated.end(),
                      [](const Group& a, const Group& b) { return a.first < b.first; });
    for (auto g = repeated.begin(); g != named; ++g) found.first.push_back({Shown(entries[g->first], edition), g->count});
    return found;
}

std::string DuplicateWarning(const DuplicateValues& duplicates) {
    std::string text = std::to_string(duplicates.values) + Big5(" 個條碼值重複（共 ") +
                       std::to_string(duplicates.entries) + Big5(" 筆）：");
    for (std::size_t i = 0; i < duplicates.first.size(); ++i) {
        if (i > 0) text += Big5("、");
        text += duplicates.first[i].value + Big5("（") + std::to_string(duplicates.first[i].count) + Big5(" 筆）");
    }
    // The ellipsis shows that more values are repeated than are named; the totals in front still
    // cover them all.
    if (duplicates.values > duplicates.first.size()) text += Big5("、…");
    return text;
}
