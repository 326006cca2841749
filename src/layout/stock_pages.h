#pragma once
#include <QPoint>
#include <QRect>
#include <string>
#include <vector>

#include "layout/label_sheet.h"
#include "page/printer_geometry.h"
#include "stock/label_stock.h"
#include "stock/printer_offset.h"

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
// caption under the bars, everything in whole printer dots and inside the label.
class StockPages : public LabelSheet {
public:
    // Throws AppError when the start is not on the sheet, or when a label's bars, quiet
    // zones or caption cannot fit it (places names entry i, as PlaceOf does).
    StockPages(PageDocument& document, const LabelStock& stock, std::vector<std::string> entries,
               const std::vector<bool>& selected, const LabelSettings& settings, StockRun run = {},
               const EntryPlaces& places = {});
    // The same of entries held end to end, every one of them selected.
    StockPages(PageDocument& document, const LabelStock& stock, EntryTexts entries, const LabelSettings& settings,
               StockRun run = {}, const EntryPlaces& places = {});

    // Each label's rectangle on the page, the dots wholly inside it, numbered as the sheet;
    // where the label lies on the paper, whatever the offset moves the marks by.
    std::vector<QRect> LabelRects() const;

    // The sheet's slots and the look of its labels, their fits checked.
    struct Plan {
        std::vector<LabelSlot> pageSlots;
        LabelLook look;
        PrinterMedia media;
    };

private:
    StockPages(std::vector<std::string>&& entries, const std::vector<bool>& selected, Plan&& plan, StockRun run);
    StockPages(EntryTexts&& entries, Plan&& plan, StockRun run);
};
