#pragma once
#include <string_view>

// Comparisons where the ASCII letters' case does not count, byte by byte: for option
// values and file extensions, told with the standard library only.
bool EqualInAnyCase(std::string_view a, std::string_view b);
bool EndsInAnyCase(std::string_view text, std::string_view end);
