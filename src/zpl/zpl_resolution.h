#pragma once
#include <string>

// The printheads a ZPL II printer is made with, and what its ^B3 can draw.

// Whether a label printer is made at this resolution: 6, 8, 12 or 24 dots a millimetre.
bool IsZplResolution(int dpi);

// "152, 203, 300 or 600": for messages.
std::string ZplResolutions();

// Dots a millimetre at one of those resolutions (8 at 203 dpi).
int ZplDotsPerMillimetre(int dpi);

// Throws AppError when labels cannot go to a ZPL printer at dpi: a resolution no ZPL
// printer has, or a narrow element wider than ^BY can ask for.
void CheckZplPrintable(int dpi, int narrowDots);
