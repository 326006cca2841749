#pragma once
#include "page/printer_geometry.h"
#include "stock/label_stock.h"

class QPrinter;

// A queue's printer on the product's paper, with the least margins the queue has for it,
// lying as its pages are laid out; and its geometry, the pages handed over upright.
PrinterGeometry PutOnStockPaper(QPrinter& queue, const LabelStock& stock);
