#include "printing/stock_paper.h"

#include <QSizeF>

QPageSize StockPaper(const LabelStock& stock) {
    return QPageSize(QSizeF(stock.paperWidth / 1000.0, stock.paperHeight / 1000.0), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

QPageLayout::Orientation StockOrientation(const LabelStock& stock) {
    return TurnsLabel(stock) ? QPageLayout::Landscape : QPageLayout::Portrait;
}

PrinterGeometry StockPaperGeometry(const LabelStock& stock, int dpi) {
    PrinterGeometry paper =
        MakeGeometry(dpi, QPageLayout(StockPaper(stock), StockOrientation(stock), QMarginsF(), QPageLayout::Millimeter));
    paper.handedUpright = TurnsLabel(stock);
    return paper;
}
