#pragma once
#include <string>

#include "page/label_mark.h"

class PageDocument;
struct BarRun;
struct LabelSettings;

// A label's cell in the grid of its page.
struct GridPlace {
    int row = -1;
    int column = -1;
};

// Records on the open page where the label whose bars `run` walked from its origin
// lies, in the printer pixels its bars were drawn in, and what it must scan as.
void MarkLabel(PageDocument& document, const std::string& value, const std::string& symbols, const BarRun& run,
               int Y, const LabelSettings& settings, GridPlace place);
