#pragma once
#include <QPoint>
#include <QRect>
#include <vector>

#include "page/page_source.h"
#include "stock/label_stock.h"
#include "stock/printer_offset.h"

// One sheet that shows where a printer puts a product's labels: each label's outline on
// its edge and a cross at its centre, moved by the printer's offset. Printed on plain
// paper and laid over a sheet of the labels, it shows how far to move them.
class AlignmentPage : public PageSource {
public:
    AlignmentPage(const PageDocument& document, const LabelStock& stock, PrinterOffset offset);

    int PageCount() const override { return 1; }
    const PagePicture& Page(int n, PageDocument& scratch) const override;

private:
    std::vector<QRect> rects_;  // the labels, moved by the offset
    int line_ = 1;              // dots
    int arm_ = 1;               // half the cross, dots
};
