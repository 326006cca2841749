#pragma once
#include <string>
#include <string_view>

// Byte-string helpers on Big5 text; lengths and positions count bytes.

// Removes every byte of code 32 or below at both ends; bytes of 128 and above stay.
std::string Trim(std::string_view text);

// a to z become A to Z, byte by byte; every other byte stays.
std::string UpperCase(std::string_view text);

// Orders texts ascending with ASCII letter case not counting. A Big5 double-byte
// character is one unit compared as it stands, so a trail byte that happens to be a
// letter is never folded.
int CompareIgnoringCase(std::string_view a, std::string_view b);
