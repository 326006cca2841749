#pragma once
#include <string>

#include "page/label_mark.h"

class PageDocument;
struct LabelSettings;
struct LabelSymbol;

// A label's cell in the grid of its page.
struct GridPlace {
    int row = -1;
    int column = -1;
};

// Records on the open page where the label's symbol lies, in the printer pixels its
// bars were drawn in, and what it must scan as.
void MarkLabel(PageDocument& document, const std::string& value, const std::string& symbols,
               const LabelSymbol& symbol, int Y, const LabelSettings& settings, GridPlace place);
