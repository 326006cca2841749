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
    : QWidget(owner), FScale(scale), widthMM_(width), heightMM_(height) {
    setGeometry(left, top, width * scale + kBorder, height * scale + kBorder);
    show();
}

void TPrinterClient::SetScale(int scale) {
    FScale = scale;
    resize(widthMM_ * scale + kBorder, heightMM_ * scale + kBorder);
    update();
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
    const QRect area = ScreenArea(*page_, FScale);
    painter.fillRect(area, Qt::white);
    PaintPageStretched(painter, *page_, dpi_, area);
    if (outlines_.empty() || page_->MMWidth() <= 0 || page_->MMHeight() <= 0) return;
    const QTransform onScreen = PageToArea(*page_, dpi_, area);
    painter.setPen(QPen(kOutlineColour, 0, Qt::DashLine));
    for (const QRect& r : outlines_) painter.drawRect(onScreen.mapRect(QRectF(r)));
}
