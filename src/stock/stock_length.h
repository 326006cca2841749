#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Label stock is measured in whole micrometres: exact to compare and to sort, and far
// finer than any printer's dot.
using Micrometres = std::int64_t;

// A template length in micrometres, unrounded: a number and an optional unit (pt, in, mm,
// cm, pc); a bare number is in points. Nothing for anything else, a unit alone included.
std::optional<double> ParseLength(std::string_view text);

// To the nearest whole micrometre.
Micrometres Rounded(double micrometres);

// Millimetres for people to read: at most two decimals, no trailing zeros ("63.5", "38.1", "210").
std::string FormatMillimetres(Micrometres length);
