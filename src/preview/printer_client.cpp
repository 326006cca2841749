#include "preview/printer_client.h"

#include <QPainter>

#include "page/page_picture.h"
#include "page/page_view.h"

namespace {
constexpr int kBorder = 5;  // the window's background shows along the right and bottom
// Light enough to tell from anything printed, which is black on white.
const QColor kOutlineColour(160, 160, 160);
}  // namespace

TPrinterClient::TPrinterClient(QWidget* owner, int left, int top, int width, int height, int scale)
    : QWidget(owner), FScale(scale) {
    setGeometry(left, top, width * scale + kBorder, height * scale + kBorder);
    show();
}

void TPrinterClient::ShowPicture(std::shared_ptr<const PagePicture> page, int dpi) {
    page_ = std::move(page);
    dpi_ = dpi;
    update();
}

void TPrinterClient::SetLabelOutlines(std::vector<QRect> dots) {
    outlines_ = std::move(dots);
    update();
}

void TPrinterClient::paintEvent(QPaintEvent*) {
    if (!page_) return;
    QPainter painter(this);
    const QRect area(0, 0, page_->MMWidth() * FScale / 100, page_->MMHeight() * FScale / 100);
    painter.fillRect(area, Qt::white);
    PaintPageStretched(painter, *page_, dpi_, area);
    if (outlines_.empty() || page_->MMWidth() <= 0 || page_->MMHeight() <= 0) return;
    const double sx = area.width() / (page_->MMWidth() / 2540.0 * dpi_);
    const double sy = area.height() / (page_->MMHeight() / 2540.0 * dpi_);
    painter.setPen(QPen(kOutlineColour, 0, Qt::DashLine));
    for (const QRect& r : outlines_)
        painter.drawRect(QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy));
}
