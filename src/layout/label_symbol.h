#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "symbology/element_walk.h"

class PageDocument;
struct LabelSettings;

// How a label's elements meet the printer's dots: each edge placed in tenths of a
// millimetre and rounded on its own, or every element a whole number of dots.
struct ElementScale {
    bool wholeDots = false;
    int narrow = 0;  // tenths of a millimetre, or dots

    int Wide() const { return 3 * narrow; }
    int Quiet() const { return kQuietZoneNarrows * narrow; }
};

// The narrow element in whole dots: the nearest to its width in tenths of a millimetre,
// never below one dot.
int NarrowDots(int narrowTenths, int dpi);

ElementScale ScaleOf(const PageDocument& document, const LabelSettings& settings);

// The width of a symbol of `characters` symbol characters, first bar to last, in the
// scale's unit; it saturates rather than wraps.
std::int64_t SymbolWidth(std::size_t characters, const ElementScale& scale);

// A label's symbol on its page, in printer dots, from the one element walk: what the
// page draws, what its mark records and what the fit keeps on the paper.
struct LabelSymbol {
    std::vector<Bar> bars;  // x and width in dots
    std::vector<std::size_t> characterEnds;  // for each character, the index after its last bar
    int left = 0;           // first bar's left edge
    int right = 0;          // just past the last bar
    int quietLeft = 0;      // the clear space before and after the bars
    int quietRight = 0;
};

// The bars of `symbols` on whole dots of `narrow` dots, the first bar's left edge at dot `left`.
LabelSymbol PlaceSymbolOnDots(std::string_view symbols, int left, int narrow);

// The bars of `symbols` from X (tenths of a millimetre, as the page's primitives take it).
LabelSymbol PlaceSymbol(const PageDocument& document, std::string_view symbols, int X, const ElementScale& scale);
