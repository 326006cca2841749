#pragma once
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QPrinter>
#include <string>
#include <vector>

#include "layout/label_layout.h"
#include "page/page_source.h"
#include "printing/printer.h"
#include "stock/label_stock.h"
#include "stock/printer_offset.h"

// A product's sheet, or its single label, as a paper size.
QPageSize StockPaper(const LabelStock& stock);

// A single label that is its own page and taller than wide: its pages are laid out turned a
// quarter (landscape), so that the barcode runs along the label, and printed upright. On
// paper that lies upright all the same, it is laid out as any other label.
bool TurnsLabel(const LabelStock& stock);

// How the product's paper lies as its pages are laid out: turned for such a label.
QPageLayout::Orientation StockOrientation(const LabelStock& stock);

// A queue's printer on the product's paper, with the least margins the queue has for it,
// lying as its pages are laid out; and its geometry, the pages handed over upright.
PrinterGeometry PutOnStockPaper(QPrinter& queue, const LabelStock& stock);

// A product's paper, edge to edge, at dpi: its labels are placed from the paper's corner.
PrinterGeometry StockPaperGeometry(const LabelStock& stock, int dpi);

// Each label's rectangle on a page printed on the product's paper: the dots wholly on the
// label, from the printable area's corner (so none beyond it), numbered as the sheet.
std::vector<QRect> StockLabelRects(const LabelStock& stock, const PrinterGeometry& printer);

// A printer's offset in whole dots at dpi, each way the nearest.
QPoint OffsetDots(PrinterOffset offset, int dpi);

// Where on the first sheet the labels begin, and how many of each entry.
struct StockRun {
    int start = 1;   // label number on the first sheet, counted across then down
    int copies = 1;  // side by side, in list order
    PrinterOffset offset{};  // the printer's own, added to every mark
};

// The selected entries on a product's labels, one barcode a label, centred in it with its
// caption under the bars, everything in whole printer dots and inside the label. Page n is
// made without the ones before it; the page count follows from the sheet alone.
class StockPages : public PageSource {
public:
    // Throws AppError when the start is not on the sheet, or when a label's bars, quiet
    // zones or caption cannot fit it (places names entry i, as PlaceOf does).
    StockPages(PageDocument& document, const LabelStock& stock, const std::vector<std::string>& entries,
               const std::vector<bool>& selected, const LabelSettings& settings, StockRun run = {},
               const EntryPlaces& places = {});

    int PageCount() const override;
    const PagePicture& Page(int n, PageDocument& scratch) const override;

    // Each label's rectangle on the page, the dots wholly inside it, numbered as the sheet;
    // where the label lies on the paper, whatever the offset moves the marks by.
    const std::vector<QRect>& LabelRects() const { return rects_; }

private:
    struct Place {
        QRect rect;
        int row, column;
    };

    std::vector<std::string> entries_;  // the selected ones, in list order
    LabelSettings settings_;
    StockRun run_;
    std::vector<QRect> rects_;
    std::vector<Place> places_;
    QPoint shift_;    // the run's offset, dots
    int narrow_ = 1;  // dots
    int barHeight_ = 1;
    int captionGap_ = 0;
    int height_ = 1;  // of the bars and the caption under them
};
