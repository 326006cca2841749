#pragma once
#include <map>
#include <string>

// Code points a PDF's map from glyphs back to text names, and what each is to name instead.
using ToUnicodeFixes = std::map<char16_t, char16_t>;

// A ToUnicode CMap as Qt's PDF writer makes it, with every glyph named by a code point of
// fixes named by its replacement instead. The mappings come out one a glyph (bfchar); a
// map that does not read as Qt writes them comes back as it was.
std::string FixedToUnicode(const std::string& cmap, const ToUnicodeFixes& fixes);
