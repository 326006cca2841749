#pragma once
#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

// Reading a drawn bitmap the way a scanner or a ruler would.

// 8-bit gray pixels, rows packed without padding.
std::vector<std::uint8_t> GrayPixels(const QImage& image);

// Every Code 39 symbol the zbar referee reads anywhere in the image.
std::vector<std::string> DecodeSymbols(const QImage& image);

// The same, all symbols joined by '|'.
std::string DecodeImage(const QImage& image);

// Whether a pixel is closer to black than to white.
bool IsDark(const QImage& image, int x, int y);

// Dark columns of one row, as first-last runs, e.g. "5-5,10-10,12-15".
std::string DarkRuns(const QImage& image, int y);

// The rightmost dark column of one row, or -1.
int LastDarkColumn(const QImage& image, int y);

// Whether any pixel in the rows [top, bottom] is dark.
bool AnyDarkInRows(const QImage& image, int top, int bottom);

// How sharp the edges drawn in an area are, in the image's own pixels (device pixels
// for an image of a devicePixelRatio): grayRun, the mean length along rows of the runs
// of pixels neither near black nor near white (0 for bars on whole pixels, about 1 for
// text drawn at the image's resolution, 2 or more for text drawn at half of it and
// enlarged); finerThanTwo, the share of the 2 x 2 blocks holding ink whose pixels differ
// (none where a picture of half the resolution was enlarged).
struct EdgeSharpness {
    double grayRun = 0;
    double finerThanTwo = 0;
    int inkedBlocks = 0;
};
EdgeSharpness MeasureEdges(const QImage& image, QRect area);
