#include "zpl/caption_glyphs.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "page/page_font.h"
#include "text/qt_text.h"

namespace {

constexpr int kSubDots = 64;  // Qt places a glyph to 1/64 of a dot

bool Dark(uchar gray) { return gray < 0x80; }

std::uint64_t InkKey(quint32 index, int sixtyFourths) {
    return (std::uint64_t{index} << 8) | static_cast<std::uint64_t>(sixtyFourths);
}

}  // namespace

void CaptionGlyphs::UseFont(int pixelHeight) {
    if (font_ && pixelHeight_ == pixelHeight) return;
    font_ = PageFont(pixelHeight);
    pixelHeight_ = pixelHeight;
    ascent_ = QFontMetrics(*font_).ascent();
    rawFont_ = QRawFont::fromFont(*font_);
    advances_.clear();
    inks_.clear();
}

CaptionGlyphs::Ink CaptionGlyphs::Draw(quint32 index, int sixtyFourths) const {
    // Room around the glyph's dot for any overhang: a glyph stays within a cell or so.
    const int pad = std::max(8, pixelHeight_);
    QImage image(4 * pad, 4 * pad, QImage::Format_Grayscale8);
    image.fill(0xFF);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(Qt::black);
        QGlyphRun run;
        run.setRawFont(*rawFont_);
        run.setGlyphIndexes({index});
        run.setPositions({QPointF(pad + static_cast<qreal>(sixtyFourths) / kSubDots, pad + ascent_)});
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    int left = image.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (Dark(line[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                if (top < 0) top = y;
                bottom = y;
            }
    }
    Ink ink;
    if (right < 0) return ink;
    ink.left = left - pad;
    ink.top = top - pad;
    ink.width = right - left + 1;
    ink.height = bottom - top + 1;
    const int rowBytes = (ink.width + 7) / 8;
    ink.bits.assign(static_cast<std::size_t>(rowBytes * ink.height), 0);
    for (int y = 0; y < ink.height; ++y) {
        const uchar* line = image.constScanLine(top + y) + left;
        for (int x = 0; x < ink.width; ++x)
            if (Dark(line[x])) ink.bits[static_cast<std::size_t>(y * rowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return ink;
}

const CaptionGlyphs::Ink& CaptionGlyphs::InkOf(quint32 index, int sixtyFourths) {
    const auto [it, fresh] = inks_.try_emplace(InkKey(index, sixtyFourths));
    if (fresh) it->second = Draw(index, sixtyFourths);
    return it->second;
}

bool CaptionGlyphs::Compose(const page_op::Text& caption, CaptionBitmap& into) {
    UseFont(caption.fontPixelHeight);
    if (!rawFont_->isValid()) return false;
    // Where the page's text drawing puts each glyph: advanced as the layout measured it,
    // from the cell's corner on the baseline.
    placed_.clear();
    qreal x = caption.topLeft.x();
    for (const QChar c : ToQString(caption.big5)) {
        auto [it, fresh] = advances_.try_emplace(c.unicode());
        if (fresh && !c.isSurrogate()) {
            quint32 index = 0;
            int found = 1;
            if (rawFont_->glyphIndexesForChars(&c, 1, &index, &found) && found == 1)
                it->second = {index, QFontMetricsF(*font_).horizontalAdvance(c)};
        }
        if (it->second.index == 0) return false;
        const auto at = static_cast<long long>(std::floor(x * kSubDots + 0.5));
        const auto dot = static_cast<int>(at >= 0 ? at / kSubDots : -((-at + kSubDots - 1) / kSubDots));
        placed_.push_back({&InkOf(it->second.index, static_cast<int>(at - std::int64_t{dot} * kSubDots)), dot});
        x += it->second.advance;
    }
    const int cellTop = caption.topLeft.y();
    int left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    for (const Placed& p : placed_) {
        if (p.ink->width == 0) continue;
        left = std::min(left, p.x + p.ink->left);
        right = std::max(right, p.x + p.ink->left + p.ink->width - 1);
        top = std::min(top, cellTop + p.ink->top);
        bottom = std::max(bottom, cellTop + p.ink->top + p.ink->height - 1);
    }
    if (right < left) {
        into.bitmap.width = into.bitmap.height = 0;
        into.bitmap.bits.clear();
        into.topLeft = {};
        return true;
    }
    // The painter draws only into the text's reach: ink beyond it would be lost there.
    if (!Reach(PageOp(caption)).contains(QRect(QPoint(left, top), QPoint(right, bottom)))) return false;

    MonoBitmap& bitmap = into.bitmap;
    bitmap.width = right - left + 1;
    bitmap.height = bottom - top + 1;
    bitmap.bits.assign(static_cast<std::size_t>(bitmap.TotalBytes()), 0);
    const int rowBytes = bitmap.BytesPerRow();
    for (const Placed& p : placed_) {
        const Ink& ink = *p.ink;
        if (ink.width == 0) continue;
        const int inkBytes = (ink.width + 7) / 8;
        const int dx = p.x + ink.left - left;
        const int firstByte = dx / 8, shift = dx % 8;
        for (int y = 0; y < ink.height; ++y) {
            std::uint8_t* row = bitmap.bits.data() + static_cast<std::size_t>((cellTop + ink.top - top + y) * rowBytes);
            const std::uint8_t* from = ink.bits.data() + static_cast<std::size_t>(y * inkBytes);
            for (int b = 0; b < inkBytes; ++b) {
                row[firstByte + b] |= static_cast<std::uint8_t>(from[b] >> shift);
                // The bits shifted past the ink's last byte are its own blank tail.
                if (shift && firstByte + b + 1 < rowBytes)
                    row[firstByte + b + 1] |= static_cast<std::uint8_t>(from[b] << (8 - shift));
            }
        }
    }
    into.topLeft = QPoint(left, top);
    return true;
}
