#pragma once
#include <QImage>
#include <QSize>
#include <string_view>

#include "symbology/code39.h"
#include "symbology/entries.h"

// Sizes of the on-screen barcode in pixels; they follow from the resolution alone.
struct ScreenSizes {
    int pixelsPerInch;
    int narrowWidth;
    int wideWidth;
    int barHeight;   // FBarHeightPx
    int captionGap;
    int marginX;     // left edge of the first bar and of the caption
    int marginY;     // top edge of the bars
    int CaptionTop() const { return marginY + barHeight + captionGap; }
};

ScreenSizes ScreenSizesFor(int pixelsPerInch);

struct ScreenCaption {
    bool show;                 // CheckBox1
    CaptionSettings settings;  // title, include-value flag, edition
    int fontSizePt;            // FFontSize
    CheckCharacter check = CheckCharacter::None;
    bool showCheck = false;    // the check character after the value in the caption
};

// The image control's new picture: white throughout, size in the screen's logical
// pixels, which the sizes above count, drawn on at the screen's devicePixelRatio.
QImage NewWhiteBitmap(QSize size, qreal devicePixelRatio = 1);

// Paints an entry that passed its check onto a white bitmap: bars and caption, or
// nothing at all when the value is blank. Whatever passes the edges is cut off.
void PaintScreenBarcode(QImage& bitmap, std::string_view entry, const ScreenSizes& sizes,
                        const ScreenCaption& caption);
