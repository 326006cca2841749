#include "zpl/caption_bitmap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "page/page_picture.h"

namespace {

// Gray at or below 127 prints: a thermal dot is either burnt or not.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kAllWhite = kHighBits;  // of a word's high bits: all eight set
// Gathers bit 8i of a word into bit 7 - i of one byte: the first dot the highest bit.
constexpr std::uint64_t kGather = 0x8040201008040201ULL;

bool Dark(uchar gray) { return gray < 0x80; }

// Eight dots' high bits, the first dot in the lowest byte as they lie in memory.
static_assert(std::endian::native == std::endian::little, "dots are read eight at a time, the first lowest");
std::uint64_t Word(const uchar* dots) {
    std::uint64_t word = 0;
    std::memcpy(&word, dots, sizeof word);
    return word & kHighBits;
}

std::uint8_t PackedDots(std::uint64_t highBits) {
    const std::uint64_t dark = ((~highBits) & kHighBits) >> 7;
    return static_cast<std::uint8_t>((dark * kGather) >> 56);
}

}  // namespace

void CaptionPainter::Grow(QSize least) {
    if (image_.width() >= least.width() && image_.height() >= least.height()) return;
    player_.reset();
    painter_.reset();
    image_ = QImage(std::max(image_.width(), least.width()), std::max(image_.height(), least.height()),
                    QImage::Format_Grayscale8);
    painter_.emplace(&image_);
    // The printer's dots are black or white: no grey edge to threshold away.
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    player_.emplace(*painter_);
}

CaptionBitmap CaptionPainter::Draw(const page_op::Text& caption) {
    const QRect reach = Reach(caption);
    Grow(reach.size());
    painter_->resetTransform();
    painter_->fillRect(QRect(QPoint(0, 0), reach.size()), Qt::white);
    painter_->translate(-reach.topLeft());
    player_->PlayGlyphs(caption);
    player_->Flush();
    // The ink's box, eight dots at a time: a dot prints when its gray's high bit is clear.
    const int width = reach.width();
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < reach.height(); ++y) {
        const uchar* line = image_.constScanLine(y);
        int first = 0;
        while (first + 8 <= width && Word(line + first) == kAllWhite) first += 8;
        while (first < width && !Dark(line[first])) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (last - 7 > first && Word(line + last - 7) == kAllWhite) last -= 8;
        while (!Dark(line[last])) --last;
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
    const int stride = static_cast<int>(image_.bytesPerLine());
    // The last byte's dots past the ink are white.
    const auto lastMask = static_cast<std::uint8_t>(0xFF << ((8 - bitmap.width % 8) % 8));
    for (int y = 0; y < bitmap.height; ++y) {
        const uchar* line = image_.constScanLine(top + y) + left;
        std::uint8_t* row = bitmap.bits.data() + static_cast<std::size_t>(y * rowBytes);
        for (int b = 0; b < rowBytes; ++b) {
            const int x = 8 * b;
            if (left + x + 8 <= stride) {
                row[b] = PackedDots(Word(line + x));
            } else {
                for (int k = 0; k < 8 && x + k < bitmap.width; ++k)
                    if (Dark(line[x + k])) row[b] |= static_cast<std::uint8_t>(0x80 >> k);
            }
        }
        row[rowBytes - 1] &= lastMask;
    }
    drawn.topLeft = reach.topLeft() + QPoint(left, top);
    return drawn;
}
