#pragma once
#include <string>

#include "stock/label_stock.h"

// A product's label size, grid and paper, UTF-8, for a list to choose from:
// "63.5 x 38.1 mm  3 x 7 = 21  A4 210 x 297 mm", or on a paper of the label's own
// size "36 x 89 mm  1 x 1 = 1  自訂 36 x 89 mm".
std::string StockSummary(const LabelStock& stock);
