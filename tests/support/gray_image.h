#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// A white 8-bit gray image with a symbol's bars painted black, for the referee.
struct GrayImage {
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

// Draws the element walk of symbolString with the given widths in pixels, with a
// quiet zone of quietZone pixels on either side.
GrayImage RenderSymbol(std::string_view symbolString, int narrow, int wide, int quietZone = 40, int barHeight = 60);
