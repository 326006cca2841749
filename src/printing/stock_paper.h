#pragma once
#include <QPageLayout>
#include <QPageSize>

#include "page/printer_geometry.h"
#include "stock/label_stock.h"

// A product's paper as a PDF takes it: no print queue, so none of the print service's libraries.

// A product's sheet, or its single label, as a paper size.
QPageSize StockPaper(const LabelStock& stock);

// How the product's paper lies as its pages are laid out: turned for a tall single label
// (TurnsLabel).
QPageLayout::Orientation StockOrientation(const LabelStock& stock);

// A product's paper, edge to edge, at dpi: its labels are placed from the paper's corner.
PrinterGeometry StockPaperGeometry(const LabelStock& stock, int dpi);
