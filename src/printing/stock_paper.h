#pragma once
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "printing/printer.h"
#include "stock/label_stock.h"

// A product's sheet, or its single label, as a paper size.
QPageSize StockPaper(const LabelStock& stock);

// How the product's paper lies as its pages are laid out: turned for a tall single label
// (TurnsLabel).
QPageLayout::Orientation StockOrientation(const LabelStock& stock);

// A queue's printer on the product's paper, with the least margins the queue has for it,
// lying as its pages are laid out; and its geometry, the pages handed over upright.
PrinterGeometry PutOnStockPaper(QPrinter& queue, const LabelStock& stock);

// A product's paper, edge to edge, at dpi: its labels are placed from the paper's corner.
PrinterGeometry StockPaperGeometry(const LabelStock& stock, int dpi);
