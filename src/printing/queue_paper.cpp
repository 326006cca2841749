#include "printing/queue_paper.h"

#include <QPrinter>

#include "printing/print_service.h"
#include "printing/printer.h"
#include "printing/stock_paper.h"

PrinterGeometry PutOnStockPaper(QPrinter& queue, const LabelStock& stock) {
    queue.setPageOrientation(QPageLayout::Portrait);
    SetQueuePaper(queue, StockPaper(stock));
    const QMarginsF upright = queue.pageLayout().margins();
    queue.setPageOrientation(StockOrientation(stock));
    PrinterGeometry geometry = GeometryOf(queue);
    if (TurnsLabel(stock)) {
        // Qt keeps a queue's margins unturned on a turned page. Handed over a quarter turn
        // clockwise, the page's left edge is the paper's top and its top the paper's right.
        const QMarginsF margins(upright.top(), upright.right(), upright.bottom(), upright.left());
        const PrinterGeometry turned = MakeGeometry(
            geometry.dpi, QPageLayout(geometry.layout.pageSize(), QPageLayout::Landscape, margins,
                                      geometry.layout.units(), QMarginsF()));
        geometry.layout = turned.layout;
        geometry.horzSizeMM = turned.horzSizeMM;
        geometry.vertSizeMM = turned.vertSizeMM;
        geometry.handedUpright = true;
    }
    return geometry;
}
