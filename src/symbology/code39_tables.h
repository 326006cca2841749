#pragma once
#include <array>
#include <string_view>

// The 44 symbol characters; a character's 1-based position selects its pattern row.
extern const std::string_view Code39Alphabet;

// The 43 data characters in the order of their values for the modulo-43 check character.
extern const std::string_view Code39CheckValues;

// 44 rows of nine elements, N narrow / W wide, bar first, bars and spaces alternating.
extern const std::string_view Code39Patterns;

// Full-ASCII expansion of codes 0 to 127 into one or two data characters.
extern const std::array<std::string_view, 128> FullAsciiTable;

constexpr char kStartStop = '*';
constexpr int kElementsPerCharacter = 9;
