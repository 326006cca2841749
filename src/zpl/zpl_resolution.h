#pragma once
#include <string>

#include "printing/printer_language.h"

// The printheads a label printer is made with, and what its own Code 39 can draw.

// Whether a label printer is made at this resolution: 6, 8, 12 or 24 dots a millimetre.
bool IsZplResolution(int dpi);

// "152, 203, 300 or 600": for messages.
std::string ZplResolutions();

// Dots a millimetre at one of those resolutions (8 at 203 dpi).
int ZplDotsPerMillimetre(int dpi);

// Throws AppError when labels cannot go to a ZPL printer at dpi: a resolution no ZPL
// printer has, or a narrow element wider than ^BY can ask for.
void CheckZplPrintable(int dpi, int narrowDots);

// A label printer language's name as the user knows it: "ZPL II", "TSPL2", "EPL2".
std::string LanguageName(PrinterLanguage language);

// Its name in messages: "ZPL", "TSPL2", "EPL2".
std::string LanguageWord(PrinterLanguage language);

// Throws AppError when labels cannot go to a label printer of this language at dpi: a
// resolution no such printer has, or a narrow element wider than its Code 39 can ask for.
void CheckLabelPrintable(PrinterLanguage language, int dpi, int narrowDots);
