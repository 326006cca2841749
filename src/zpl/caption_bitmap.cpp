#include "zpl/caption_bitmap.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "page/page_picture.h"

namespace {

// Gray at or below this prints: a thermal dot is either burnt or not.
constexpr int kDarkest = 127;

}  // namespace

CaptionBitmap CaptionPainter::Draw(const page_op::Text& caption) {
    const QRect reach = Reach(PageOp(caption));
    if (image_.width() < reach.width() || image_.height() < reach.height())
        image_ = QImage(std::max(image_.width(), reach.width()), std::max(image_.height(), reach.height()),
                        QImage::Format_Grayscale8);
    const auto width = static_cast<std::size_t>(reach.width());
    for (int y = 0; y < reach.height(); ++y) std::memset(image_.scanLine(y), 0xFF, width);
    {
        QPainter painter(&image_);
        // The printer's dots are black or white: no grey edge to threshold away.
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(-reach.topLeft());
        OpPlayer player(painter);
        player.PlayGlyphs(caption);
    }
    // The ink's box: each row looked at from either end only as far as its ink.
    int left = reach.width(), right = -1, top = -1, bottom = -1;
    const auto dark = [](uchar gray) { return gray <= kDarkest; };
    for (int y = 0; y < reach.height(); ++y) {
        const uchar* line = image_.constScanLine(y);
        int first = 0;
        while (first < left && !dark(line[first])) ++first;
        int last = reach.width() - 1;
        while (last > right && !dark(line[last])) --last;
        // Neither end moved: ink only between them, or none at all in this row.
        if (first == left && last == right &&
            (right < left || std::find_if(line + left, line + right + 1, dark) == line + right + 1))
            continue;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = y;
        bottom = y;
    }
    CaptionBitmap drawn;
    if (right < 0) return drawn;
    MonoBitmap& bitmap = drawn.bitmap;
    bitmap.width = right - left + 1;
    bitmap.height = bottom - top + 1;
    bitmap.bits.assign(static_cast<std::size_t>(bitmap.TotalBytes()), 0);
    const int rowBytes = bitmap.BytesPerRow();
    for (int y = 0; y < bitmap.height; ++y) {
        const uchar* line = image_.constScanLine(top + y) + left;
        std::uint8_t* row = bitmap.bits.data() + static_cast<std::size_t>(y * rowBytes);
        for (int x = 0; x < bitmap.width; ++x)
            if (dark(line[x])) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    drawn.topLeft = reach.topLeft() + QPoint(left, top);
    return drawn;
}
