#pragma once
#include <string>

#include "stock/label_stock.h"

// A product's label size, grid and paper, UTF-8, for a list to choose from:
// "63.5 x 38.1 mm  3 x 7 = 21  A4 210 x 297 mm".
std::string StockSummary(const LabelStock& stock);
