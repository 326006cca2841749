#pragma once
#include <string>
#include <string_view>
#include <vector>

// The list's order: ascending, letter case not counting; entries equal but for case
// keep the order they came in.

// Where the entry goes: after every entry that sorts before it or equal to it.
std::size_t SortedPlace(const std::vector<std::string>& entries, std::string_view entry);

// Inserts the entry at its sorted place and returns that index.
std::size_t InsertSorted(std::vector<std::string>& entries, std::string entry);

// Sorts a whole list into the list's order.
void SortEntries(std::vector<std::string>& entries);

// Two lists in the list's order as one, an entry of `earlier` before an equal one of `later`.
std::vector<std::string> MergeSorted(std::vector<std::string> earlier, std::vector<std::string> later);

// The same order as indices into the unsorted list: element k is the index of the entry
// that sorts to place k.
std::vector<std::size_t> SortedOrder(const std::vector<std::string>& entries);

// Index of the first entry equal to text with letter case ignored, or -1.
int FindExact(const std::vector<std::string>& entries, std::string_view text);
