#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "symbology/edition.h"

// Values that more than one entry of a list carries: their labels scan alike. Two values
// count as one when their symbol strings are the same (so "a" and "A" in the basic edition,
// or "!" and "/A" in the full-ASCII one, whose $ % + / stand for themselves); entries with
// nothing to draw count as none.
struct RepeatedValue {
    std::string value;  // as its first entry's caption shows it, Big5
    std::size_t count;  // entries that carry it
};

struct DuplicateValues {
    std::size_t values = 0;   // distinct values carried by more than one entry
    std::size_t entries = 0;  // the entries that carry them
    std::vector<RepeatedValue> first;  // the first few of them, in list order
    bool Any() const { return values > 0; }
};

// How many of the repeated values a warning names.
inline constexpr std::size_t kRepeatedValuesNamed = 5;

// One pass over the whole list: the symbol strings are hashed and the hashes sorted, so a
// list of a million entries takes a fraction of a second and memory for one number each.
DuplicateValues FindDuplicateValues(const std::vector<std::string>& entries, Edition edition);

// The warning (Big5): how many values repeat, on how many entries, and the first of them
// with their counts, "…" when there are more.
std::string DuplicateWarning(const DuplicateValues& duplicates);
