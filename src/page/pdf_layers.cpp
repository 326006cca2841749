#include "page/pdf_layers.h"

#include <QPainter>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "page/page_font.h"
#include "page/pdf_join.h"
#include "page/printer_geometry.h"

namespace {

// The transform at the head of every page, as Qt's drawing has it (PdfPageOrigin): printer
// pixels, y down, from the page's origin, onto PDF points, y up.
std::string PageTransform(const PrinterGeometry& printer) {
    const double scale = 72.0 / printer.dpi;
    const QPointF origin = PdfPageOrigin(printer);
    const double x = scale * origin.x();
    const double y = printer.layout.fullRectPoints().height() - scale * origin.y();
    char text[160];
    std::snprintf(text, sizeof text, "q %.9f 0 0 %.9f %.9f %.9f cm\n", scale, -scale, x, y);
    return text;
}

}  // namespace

ToUnicodeFixes PdfPageLayers::TextFixes() const { return drawn_.Fixes(QRawFont::fromFont(PageFont(100))); }

QPointF PdfPageOrigin(const PrinterGeometry& printer) {
    const QPageLayout& layout = printer.layout;
    if (layout.mode() == QPageLayout::FullPageMode) return {};
    if (printer.dotsFromMargins) return layout.paintRect(QPageLayout::Point).topLeft() * (printer.dpi / 72.0);
    return layout.paintRectPixels(printer.dpi).topLeft();
}

PdfPageLayers::PdfPageLayers(const PrinterGeometry& printer)
    : origin_(PageTransform(printer)), barsAsImages_(!printer.handedUpright) {}

std::string PdfPageLayers::Play(const PagePicture& page, QPainter& painter) {
    content_ = origin_;
    for (std::vector<QRect>& band : covered_) band.clear();
    color_ = Qt::black;  // a content stream starts with black
    placing_ = false;
    const std::size_t head = content_.size();

    const std::vector<PageOp>& ops = page.Ops();
    const std::vector<std::size_t>& ends = page.StampEnds();
    painter.save();
    {
        OpPlayer qt(painter, &drawn_);
        std::size_t next = 0;  // the next stamp end
        std::size_t begin = 0;  // the first fill not yet drawn
        for (std::size_t i = 0; i <= ops.size(); ++i) {
            bool stampEnds = false;
            for (; next < ends.size() && ends[next] <= i; ++next) stampEnds = stampEnds || ends[next] == i;
            if (stampEnds) {
                Stamp(ops, begin, i, qt);
                begin = i;
            }
            if (i == ops.size()) break;
            const PageOp& op = ops[i];
            if (std::holds_alternative<page_op::FillRect>(op)) continue;
            Fills(ops, begin, i, qt);
            begin = i + 1;
            const auto* text = std::get_if<page_op::Text>(&op);
            if (const QRect cell = text ? QRect(text->topLeft, text->extent) : QRect(); text && !Covered(cell)) {
                Fill(text->background, cell);
                qt.PlayGlyphs(*text);
            } else {
                qt.Play(op);
            }
            Cover(Reach(op));
        }
        Fills(ops, begin, ops.size(), qt);
    }
    painter.restore();
    EndPlacing();
    if (content_.size() == head) return {};
    content_ += "Q\n";
    return Deflated(content_);
}

void PdfPageLayers::Stamp(const std::vector<PageOp>& ops, std::size_t begin, std::size_t end, OpPlayer& qt) {
    if (begin == end) return;
    if (!barsAsImages_) return Fills(ops, begin, end, qt);
    const auto& first = std::get<page_op::FillRect>(ops[begin]);
    QRect box;
    shape_.clear();
    for (std::size_t i = begin; i < end; ++i) {
        const auto& fill = std::get<page_op::FillRect>(ops[i]);
        // Only bars of one colour and one height, side by side, make a shape.
        if (fill.color != first.color || fill.rect.top() != first.rect.top() ||
            fill.rect.height() != first.rect.height())
            return Fills(ops, begin, end, qt);
        box |= fill.rect;
        if (fill.rect.width() > 0) {
            shape_.push_back(fill.rect.left() - first.rect.left());
            shape_.push_back(fill.rect.width());
        }
    }
    if (shape_.empty() || first.rect.height() <= 0) return;
    if (Covered(box)) {
        for (std::size_t i = begin; i < end; ++i) qt.Play(ops[i]);
        Cover(box);
        return;
    }
    Place(first.rect.left(), first.rect.top(), first.rect.height(), first.color);
}

void PdfPageLayers::Fills(const std::vector<PageOp>& ops, std::size_t begin, std::size_t end, OpPlayer& qt) {
    for (std::size_t i = begin; i < end; ++i) {
        const auto& fill = std::get<page_op::FillRect>(ops[i]);
        if (Covered(fill.rect)) {
            qt.Play(ops[i]);
            Cover(fill.rect);
        } else {
            Fill(fill.color, fill.rect);
        }
    }
}

void PdfPageLayers::Fill(const QColor& color, const QRect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    EndPlacing();
    SetColor(color);
    Number(rect.left());
    Number(rect.top());
    Number(rect.width());
    Number(rect.height());
    content_ += "re f\n";
}

// Stamps of one height and colour make one run, drawn as one image when the run ends.
void PdfPageLayers::Place(int x, int top, int height, const QColor& color) {
    if (placing_ && (top != placedTop_ || height != placedHeight_ || color != color_)) EndPlacing();
    if (!placing_) {
        SetColor(color);
        placing_ = true;
        placedTop_ = top;
        placedHeight_ = height;
        run_.clear();
    }
    for (std::size_t i = 0; i + 1 < shape_.size(); i += 2) {
        run_.push_back(x + shape_[i]);
        run_.push_back(shape_[i + 1]);
    }
}

// The run as an image mask one pixel high, a bit a pixel, set where a bar is, painted in
// the fill colour, its samples in ASCII85 (below). Rasterisers stretch an image over
// every dot its edges touch, and the page transform's rounding leaves an edge that lies on
// a dot's boundary a hair beyond it: the image keeps a thirty-second of a dot inside its
// rows at top and bottom, and a blank sample at either end, so that it covers exactly
// the dots of its bars.
void PdfPageLayers::EndPlacing() {
    if (!placing_) return;
    placing_ = false;
    constexpr double kInset = 1.0 / 32;
    int left = run_[0], right = run_[0];
    for (std::size_t i = 0; i + 1 < run_.size(); i += 2) {
        left = std::min(left, run_[i]);
        right = std::max(right, run_[i] + run_[i + 1]);
    }
    --left;
    const int width = right + 1 - left;
    row_.assign(static_cast<std::size_t>(width + 7) / 8, 0);
    for (std::size_t i = 0; i + 1 < run_.size(); i += 2) SetBits(run_[i] - left, run_[i] - left + run_[i + 1]);
    content_ += "q ";
    Number(width);
    content_ += "0 0 ";
    Decimal(placedHeight_ - 2 * kInset);
    Number(left);
    Decimal(placedTop_ + kInset);
    content_ += "cm\nBI /W ";
    Number(width);
    content_ += "/H 1 /BPC 1 /IM true /D [1 0] /F /A85 ID ";
    Ascii85(row_);
    content_ += "~> EI Q\n";
}

// Base-85 digits from '!', four bytes to five characters and four zero bytes to 'z': a
// quarter more than the bytes, where hexadecimal doubles them, and no white space, so that
// nothing inside reads as the image's end to a reader that looks for it, as binary
// samples could.
void PdfPageLayers::Ascii85(const std::vector<unsigned char>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::size_t n = std::min<std::size_t>(4, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) group = group << 8 | (k < n ? bytes[i + k] : 0);
        if (group == 0 && n == 4) {
            content_ += 'z';
            continue;
        }
        char digits[5];
        for (int k = 4; k >= 0; --k, group /= 85) digits[k] = static_cast<char>('!' + group % 85);
        content_.append(digits, n + 1);
    }
}

// Sets the row's bits from begin up to end, whole bytes at once.
void PdfPageLayers::SetBits(int begin, int end) {
    const auto mask = [](int from, int to) { return static_cast<unsigned char>((0xFF >> from) & (0xFF << (8 - to))); };
    const int first = begin / 8, last = (end - 1) / 8;
    if (first == last) {
        row_[static_cast<std::size_t>(first)] |= mask(begin % 8, (end - 1) % 8 + 1);
        return;
    }
    row_[static_cast<std::size_t>(first)] |= mask(begin % 8, 8);
    std::fill(row_.begin() + first + 1, row_.begin() + last, static_cast<unsigned char>(0xFF));
    row_[static_cast<std::size_t>(last)] |= mask(0, (end - 1) % 8 + 1);
}

void PdfPageLayers::Decimal(double n) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, n, std::chars_format::fixed, 5);
    content_.append(text, end);
    content_ += ' ';
}

void PdfPageLayers::SetColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    const QRgb rgb = color.rgb();
    if (qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb)) {  // black, white and grays: one number
        Fraction(qRed(rgb));
        content_ += "g\n";
        return;
    }
    Fraction(qRed(rgb));
    Fraction(qGreen(rgb));
    Fraction(qBlue(rgb));
    content_ += "rg\n";
}

// A colour component of 0 to 255 as the fraction PDF takes, to three places.
void PdfPageLayers::Fraction(int component) {
    const int thousandths = (component * 1000 + 127) / 255;
    if (thousandths == 0 || thousandths == 1000) {
        content_ += thousandths ? "1 " : "0 ";
        return;
    }
    char text[8] = {'.', static_cast<char>('0' + thousandths / 100), static_cast<char>('0' + thousandths / 10 % 10),
                    static_cast<char>('0' + thousandths % 10), ' '};
    content_.append(text, 5);
}

void PdfPageLayers::Number(int n) {
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof text, n);
    content_.append(text, end);
    content_ += ' ';
}

namespace {

bool Overlap(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

}  // namespace

// What the painter has drawn is kept in bands of rows, so that a shape is checked only
// against what lies in its own rows.
bool PdfPageLayers::Covered(const QRect& rect) const {
    if (rect.isEmpty() || covered_.empty()) return false;
    const auto [first, last] = Bands(rect);
    for (std::size_t band = first; band <= std::min(last, covered_.size() - 1); ++band)
        for (const QRect& drawn : covered_[band])
            if (Overlap(rect, drawn)) return true;
    return false;
}

void PdfPageLayers::Cover(const QRect& rect) {
    if (rect.isEmpty()) return;
    const auto [first, last] = Bands(rect);
    if (last >= covered_.size()) covered_.resize(last + 1);
    for (std::size_t band = first; band <= last; ++band) covered_[band].push_back(rect);
}

std::pair<std::size_t, std::size_t> PdfPageLayers::Bands(const QRect& rect) const {
    const auto band = [&](int y) { return static_cast<std::size_t>(std::clamp(y, 0, kLastRow) / kBandRows); };
    return {band(rect.top()), band(rect.bottom())};
}
