#include "printing/stock_paper.h"

#include "printing/print_service.h"

QPageSize StockPaper(const LabelStock& stock) {
    return QPageSize(QSizeF(stock.paperWidth / 1000.0, stock.paperHeight / 1000.0), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

QPageLayout::Orientation StockOrientation(const LabelStock& stock) {
    return TurnsLabel(stock) ? QPageLayout::Landscape : QPageLayout::Portrait;
}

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

PrinterGeometry StockPaperGeometry(const LabelStock& stock, int dpi) {
    PrinterGeometry paper =
        MakeGeometry(dpi, QPageLayout(StockPaper(stock), StockOrientation(stock), QMarginsF(), QPageLayout::Millimeter));
    paper.handedUpright = TurnsLabel(stock);
    return paper;
}
