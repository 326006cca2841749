#include "page/pdf_layers.h"

#include <QPainter>
#include <charconv>
#include <cstdio>

#include "page/pdf_join.h"
#include "printing/printer.h"

namespace {

// The transform QPdfWriter puts at the head of every page: printer pixels, y down, from
// the printable area's origin, onto PDF points, y up.
std::string PageTransform(const PrinterGeometry& printer) {
    const QPageLayout& layout = printer.layout;
    const double scale = 72.0 / printer.dpi;
    double x = 0;
    double y = layout.fullRectPoints().height();
    if (layout.mode() != QPageLayout::FullPageMode) {
        const QRect paint = layout.paintRectPixels(printer.dpi);
        x += scale * paint.left();
        y -= scale * paint.top();
    }
    char text[160];
    std::snprintf(text, sizeof text, "q %.9f 0 0 %.9f %.9f %.9f cm\n", scale, -scale, x, y);
    return text;
}

}  // namespace

PdfPageLayers::PdfPageLayers(const PrinterGeometry& printer, StampTable& stamps)
    : origin_(PageTransform(printer)), stamps_(stamps) {}

std::string PdfPageLayers::Play(const PagePicture& page, QPainter& painter) {
    content_ = origin_;
    covered_.clear();
    coveredBox_ = QRect();
    color_ = Qt::black;  // a content stream starts with black
    placing_ = false;
    const std::size_t head = content_.size();

    const std::vector<PageOp>& ops = page.Ops();
    const std::vector<std::size_t>& ends = page.StampEnds();
    painter.save();
    {
        OpPlayer qt(painter);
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
    Place(StampId(), first.rect.left(), first.rect.top(), first.rect.height(), first.color);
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

// Placements of one height and colour share a transform, each moved on from the last.
void PdfPageLayers::Place(int id, int x, int top, int height, const QColor& color) {
    if (placing_ && (top != placedTop_ || height != placedHeight_ || color != color_)) EndPlacing();
    if (!placing_) {
        SetColor(color);
        content_ += "q 1 0 0 ";
        Number(height);
        Number(x);
        Number(top);
        placing_ = true;
        placedTop_ = top;
        placedHeight_ = height;
    } else {
        content_ += "1 0 0 1 ";
        Number(x - placedX_);
        content_ += "0 ";
    }
    placedX_ = x;
    content_ += "cm /B";
    Number(id);
    content_ += "Do\n";
}

void PdfPageLayers::EndPlacing() {
    if (!placing_) return;
    content_ += "Q\n";
    placing_ = false;
}

void PdfPageLayers::SetColor(const QColor& color) {
    if (color == color_) return;
    char text[64];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f rg\n", color.redF(), color.greenF(), color.blueF());
    content_ += text;
    color_ = color;
}

void PdfPageLayers::Number(int n) {
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof text, n);
    content_.append(text, end);
    content_ += ' ';
}

bool PdfPageLayers::Covered(const QRect& rect) const {
    if (!rect.intersects(coveredBox_)) return false;
    for (const QRect& drawn : covered_)
        if (rect.intersects(drawn)) return true;
    return false;
}

void PdfPageLayers::Cover(const QRect& rect) {
    if (rect.isEmpty()) return;
    covered_.push_back(rect);
    coveredBox_ |= rect;
}

int PdfPageLayers::StampId() {
    key_.assign(reinterpret_cast<const char*>(shape_.data()), shape_.size() * sizeof(int));
    if (const auto it = known_.find(key_); it != known_.end()) return it->second;
    const int id = stamps_.Id(shape_);
    known_.emplace(key_, id);
    return id;
}
