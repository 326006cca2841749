#include "drawing/screen_barcode.h"

#include <QFontMetrics>
#include <QPainter>

#include "symbology/code39.h"
#include "symbology/element_walk.h"
#include "text/font_faces.h"
#include "text/qt_text.h"

namespace {

// Each size is ppi × numerator div denominator: the truncated value of its rule
// (narrow 2/144 inch, wide 6/144 inch, bars 0.3 inch, caption gap 0.04 inch).
struct Ratio {
    int numerator;
    int denominator;
};
constexpr Ratio kNarrow{1, 72};
constexpr Ratio kWide{1, 24};
constexpr Ratio kBarHeight{3, 10};
constexpr Ratio kCaptionGap{1, 25};
constexpr int kMargin = 5;

const char* const kCaptionFace = "MS Sans Serif";
constexpr int kPointsPerInch = 72;

int Scaled(int ppi, Ratio r) { return ppi * r.numerator / r.denominator; }

}  // namespace

ScreenSizes ScreenSizesFor(int ppi) {
    return {ppi,     Scaled(ppi, kNarrow), Scaled(ppi, kWide), Scaled(ppi, kBarHeight), Scaled(ppi, kCaptionGap),
            kMargin, kMargin};
}

QImage NewWhiteBitmap(QSize size, qreal devicePixelRatio) {
    // Pixels of the screen's own, so that the caption is drawn at its resolution rather
    // than drawn at one pixel a point and enlarged; the bars keep their whole pixels.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    QImage bitmap((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    bitmap.setDevicePixelRatio(ratio);
    bitmap.fill(Qt::white);
    return bitmap;
}

void PaintScreenBarcode(QImage& bitmap, std::string_view entry, const ScreenSizes& sizes,
                        const ScreenCaption& caption) {
    const SplitResult parts = SplitEntry(entry);
    if (!IsDrawableValue(parts.value))
        return;
    QPainter canvas(&bitmap);
    const std::string symbols = EncodeValue(parts.value, caption.settings.edition, caption.check);
    // The walk places the bars and gives their widths; they are drawn as given.
    for (const Bar& bar : WalkElements(symbols, sizes.narrowWidth, sizes.wideWidth, sizes.marginX).bars)
        canvas.fillRect(QRect(bar.x, sizes.marginY, bar.width, sizes.barHeight), Qt::black);
    if (!caption.show)
        return;
    // Points to pixels rounded, as the screen's font mapping does.
    const int pixelHeight = (caption.fontSizePt * sizes.pixelsPerInch + kPointsPerInch / 2) / kPointsPerInch;
    canvas.setFont(MappedFont(QString::fromUtf8(kCaptionFace), pixelHeight));
    canvas.setPen(Qt::black);
    canvas.setBackgroundMode(Qt::OpaqueMode);
    canvas.setBackground(Qt::white);
    const bool withCheck = caption.showCheck && caption.check != CheckCharacter::None;
    const std::string value = withCheck ? ValueWithCheck(parts.value, symbols) : parts.value;
    const QString text = ToQString(CaptionText(value, parts.description, ScreenTarget, caption.settings));
    canvas.drawText(QPoint(sizes.marginX, sizes.CaptionTop() + QFontMetrics(canvas.font()).ascent()), text);
}
