#include "zpl/caption_glyphs.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

#include "page/page_font.h"
#include "text/qt_text.h"

namespace {

constexpr int kSubDots = 64;  // Qt places a glyph to 1/64 of a dot

bool Dark(uchar gray) { return gray < 0x80; }

// Glyph indexes are 16 bits in the fonts Qt reads.
std::uint64_t InkKey(int pixelHeight, quint32 index, int sixtyFourths) {
    return (static_cast<std::uint64_t>(pixelHeight) * 0x10000 + index) * kSubDots + static_cast<std::uint64_t>(sixtyFourths);
}

}  // namespace

void CaptionGlyphs::UseFont(int pixelHeight) {
    if (font_ && pixelHeight_ == pixelHeight) return;
    font_ = PageFont(pixelHeight);
    pixelHeight_ = pixelHeight;
    ascent_ = QFontMetrics(*font_).ascent();
    rawFont_ = QRawFont::fromFont(*font_);
    characterOf_.clear();
    ascii_.fill(nullptr);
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
    // QImage's sizes are calls into Qt: asked once, not at every dot.
    const int width = image.width(), height = image.height();
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < width; ++x)
            if (Dark(line[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                if (top < 0) top = y;
                bottom = y;
            }
    }
    Ink ink;
    ink.key = InkKey(pixelHeight_, index, sixtyFourths);
    if (right < 0) return ink;
    ink.at = QPoint(left - pad, top - pad);
    MonoBitmap& bitmap = ink.bitmap;
    bitmap.width = right - left + 1;
    bitmap.height = bottom - top + 1;
    const int rowBytes = bitmap.BytesPerRow();
    bitmap.bits.assign(static_cast<std::size_t>(bitmap.TotalBytes()), 0);
    for (int y = 0; y < bitmap.height; ++y) {
        const uchar* line = image.constScanLine(top + y) + left;
        for (int x = 0; x < bitmap.width; ++x)
            if (Dark(line[x]))
                bitmap.bits[static_cast<std::size_t>(y * rowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return ink;
}

CaptionGlyphs::Character& CaptionGlyphs::CharacterOf(QChar c) {
    const char16_t code = c.unicode();
    if (code < ascii_.size() && ascii_[code]) return *ascii_[code];
    std::unique_ptr<Character>& character = characterOf_[code];
    if (!character) {
        character = std::make_unique<Character>();
        quint32 index = 0;
        int found = 1;
        if (!c.isSurrogate() && rawFont_->glyphIndexesForChars(&c, 1, &index, &found) && found == 1) {
            character->index = index;
            character->advance = QFontMetricsF(*font_).horizontalAdvance(c);
        }
    }
    if (code < ascii_.size()) ascii_[code] = character.get();
    return *character;
}

const CaptionGlyphs::Ink& CaptionGlyphs::InkOf(Character& character, int sixtyFourths) {
    std::unique_ptr<Ink>& ink = character.inks[static_cast<std::size_t>(sixtyFourths)];
    if (!ink) {
        ink = std::make_unique<Ink>(Draw(character.index, sixtyFourths));
        ink->serial = inksDrawn_++;
    }
    return *ink;
}

bool CaptionGlyphs::Glyphs(const page_op::Text& caption, QPoint corner, std::vector<Glyph>& glyphs) {
    glyphs.clear();
    UseFont(caption.fontPixelHeight);
    if (!rawFont_->isValid()) return false;
    // Where the page's text drawing puts each glyph: advanced as the layout measured it,
    // from the cell's corner on the baseline.
    qreal x = corner.x();
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    if (!ToUtf16(caption.big5, characters_)) characters_ = ToQString(caption.big5).toStdU16String();
    for (const char16_t c : characters_) {
        Character& character = CharacterOf(QChar(c));
        if (character.index == 0) return false;
        const auto at = static_cast<long long>(std::floor(x * kSubDots + 0.5));
        const auto dot = static_cast<int>(at >= 0 ? at / kSubDots : -((-at + kSubDots - 1) / kSubDots));
        const Ink& ink = InkOf(character, static_cast<int>(at - std::int64_t{dot} * kSubDots));
        x += character.advance;
        if (ink.bitmap.width == 0) continue;
        const QPoint where = QPoint(dot, corner.y()) + ink.at;
        glyphs.push_back({ink.key, ink.serial, where, &ink.bitmap});
        left = std::min(left, where.x());
        top = std::min(top, where.y());
        right = std::max(right, where.x() + ink.bitmap.width - 1);
        bottom = std::max(bottom, where.y() + ink.bitmap.height - 1);
    }
    // The painter draws only into the text's reach: ink beyond it would be lost there.
    const QRect reach = Reach(caption).translated(corner - caption.topLeft);
    return glyphs.empty() || reach.contains(QRect(QPoint(left, top), QPoint(right, bottom)));
}

bool CaptionGlyphs::Compose(const page_op::Text& caption, CaptionBitmap& into) {
    if (!Glyphs(caption, caption.topLeft, placed_)) return false;
    QRect inked;
    for (const Glyph& g : placed_) inked |= QRect(g.at, QSize(g.ink->width, g.ink->height));
    MonoBitmap& bitmap = into.bitmap;
    if (inked.isNull()) {
        bitmap.width = bitmap.height = 0;
        bitmap.bits.clear();
        into.topLeft = {};
        return true;
    }
    bitmap.width = inked.width();
    bitmap.height = inked.height();
    bitmap.bits.assign(static_cast<std::size_t>(bitmap.TotalBytes()), 0);
    const int rowBytes = bitmap.BytesPerRow();
    for (const Glyph& g : placed_) {
        const MonoBitmap& ink = *g.ink;
        const int inkBytes = ink.BytesPerRow();
        const int dx = g.at.x() - inked.left();
        const int firstByte = dx / 8, shift = dx % 8;
        for (int y = 0; y < ink.height; ++y) {
            std::uint8_t* row = bitmap.bits.data() + static_cast<std::size_t>((g.at.y() - inked.top() + y) * rowBytes);
            const std::uint8_t* from = ink.bits.data() + static_cast<std::size_t>(y * inkBytes);
            for (int b = 0; b < inkBytes; ++b) {
                row[firstByte + b] |= static_cast<std::uint8_t>(from[b] >> shift);
                // The bits shifted past the ink's last byte are its own blank tail.
                if (shift && firstByte + b + 1 < rowBytes)
                    row[firstByte + b + 1] |= static_cast<std::uint8_t>(from[b] << (8 - shift));
            }
        }
    }
    into.topLeft = inked.topLeft();
    return true;
}
