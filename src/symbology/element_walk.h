#pragma once
#include <string_view>
#include <vector>

// The clear space Code 39 asks for on either side of the bars, in narrow widths.
inline constexpr int kQuietZoneNarrows = 10;

// One bar of a drawn symbol, in whatever unit the caller's widths are in.
struct Bar {
    int x;
    int width;
};

struct BarRun {
    std::vector<Bar> bars;
    int endX;  // x after the last character's trailing narrow gap
};

// The single walk over a symbol string's elements that every device draws from:
// each character's nine elements (bars at odd positions), then one narrow gap.
BarRun WalkElements(std::string_view symbolString, int narrowWidth, int wideWidth, int startX);
