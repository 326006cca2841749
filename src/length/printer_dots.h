#pragma once
#include <cstdint>
#include <string>

// Lengths on a printer's dots. Every conversion works in 64 bits (128 inside) and
// saturates at int's range rather than wrapping: an absurd length lands far off any page,
// where the fits refuse it, instead of somewhere on it.

// How a length that falls between two dots is taken.
enum class DotRounding {
    Nearest,  // within half a dot of the length; a half goes away from zero
    Down,     // the dot at or before it: a label's far edge, so that it holds only dots wholly on it
    Up,       // the dot at or after it: a label's near edge, likewise
};

int DotsFromMicrometres(std::int64_t micrometres, int dpi, DotRounding rounding = DotRounding::Nearest);
int DotsFromTenths(std::int64_t tenths, int dpi, DotRounding rounding = DotRounding::Nearest);
int DotsFromHundredths(std::int64_t hundredths, int dpi, DotRounding rounding = DotRounding::Nearest);
int DotsFromPoints(double points, int dpi);

// Dots back into the length they cover, to the nearest micrometre: for messages.
std::int64_t MicrometresFromDots(std::int64_t dots, int dpi);
double PointsFromDots(double dots, int dpi);

// The classic page geometry: whole pixels a millimetre (dpi x 10 div 254), and a length in
// tenths of a millimetre as value x that div 10, each truncated. Pages drawn in tenths keep
// it on purpose: layouts made with it place every edge where they always have.
int ClassicPixelsPerMM(int dpi);
int ClassicPixels(std::int64_t tenths, int pixelsPerMM);

// A length as millimetres in decimal, to the micrometre ("50.8", "0.125").
std::string MillimetresText(std::int64_t micrometres);
