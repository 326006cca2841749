#pragma once
#include <cstdint>
#include <string_view>

// What a printer can and cannot print of a label, and the refusals that say why.

// The lowest resolution, in dots per inch, at which every narrow element of the given
// width (tenths of a millimetre) still covers a whole printer pixel wherever it falls;
// 0 when no resolution does (a width below 1).
int LowestUsableDpi(int narrowWidth);

// Throws AppError naming the lowest usable resolution when narrow bars would vanish at dpi.
void CheckResolution(int dpi, int narrowWidth);

// Throws AppError naming the entry (place as CheckEntry takes it) whose label is too wide
// for the paper.
[[noreturn]] void ThrowTooWide(std::string_view place, std::string_view value);

// Throws AppError naming the bar length when not even one row fits on the paper.
[[noreturn]] void ThrowTooTall(std::int64_t barHeight);
