#pragma once
#include <string_view>

#include "stock/label_stock.h"

// The refusals of a label that its product's label cannot hold, each naming the label's
// size and what would fit.

// The bars and their quiet zones (`needed` wide) are wider than the label. Names
// the entry as place (see CheckEntry), and suggests the narrow width (tenths of a millimetre,
// 0 for none) or the number of characters, start and stop left out, that would fit.
[[noreturn]] void ThrowBarsTooWide(std::string_view place, std::string_view value, const LabelStock& stock,
                                   Micrometres needed, int narrowThatFits, int charactersThatFit);

// The caption (`needed` wide) is wider than the label.
[[noreturn]] void ThrowCaptionTooWide(std::string_view place, std::string_view value, const LabelStock& stock,
                                      Micrometres needed);

// Bars of barHeight (tenths of a millimetre) and the caption under them are taller than the label.
[[noreturn]] void ThrowLabelTooTall(int barHeight, const LabelStock& stock, Micrometres needed);

// Label `number` (counted across, then down) lies wholly off the printable paper.
[[noreturn]] void ThrowLabelOffPaper(int number, const LabelStock& stock);

// Label `start` is not on the product's sheet.
[[noreturn]] void ThrowStartOffSheet(int start, const LabelStock& stock);
