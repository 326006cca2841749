#include "page/page_document.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <limits>

#include "length/printer_dots.h"
#include "page/page_font.h"
#include "text/big5.h"
#include "text/file_error.h"

namespace {

constexpr int kFreshPenWidth = 5;

// The platform's point-size rule: MulDiv rounding.
int PointsToPixels(int points, int dpi) { return DotsFromPoints(points, dpi); }
int PixelsToPoints(int pixels, int dpi) { return static_cast<int>(std::lround(pixels * 72.0 / dpi)); }

QColor FromColorRef(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

Qt::PenStyle FromPenStyle(int style) {
    switch (style) {
        case 1: return Qt::DashLine;
        case 2: return Qt::DotLine;
        case 3: return Qt::DashDotLine;
        case 4: return Qt::DashDotDotLine;
        case 5: return Qt::NoPen;
        default: return Qt::SolidLine;
    }
}

// Angle, counter-clockwise from three o'clock, of the point where the ray from the
// box's centre through p meets the inscribed ellipse (in the ellipse's own parameter).
double RayAngle(const QRect& box, int px, int py) {
    const double cx = box.x() + box.width() / 2.0;
    const double cy = box.y() + box.height() / 2.0;
    const double rx = std::max(1.0, box.width() / 2.0);
    const double ry = std::max(1.0, box.height() / 2.0);
    return std::atan2(-(py - cy) / ry, (px - cx) / rx) * 180.0 / M_PI;
}

// The box of an ellipse or arc from its corners; the far corner lies just outside it.
QRect Box(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QSize(right - left, bottom - top)).normalized();
}

}  // namespace

PageDocument::PageDocument(const PrinterGeometry& printer)
    : printer_(printer), pixelsPerMM_(ClassicPixelsPerMM(printer.dpi)) {
    FPageNo = 0;
    Newpage();
    FOffsetX = 0;
    FOffsetY = 0;
}

PageDocument::~PageDocument() = default;

int PageDocument::Topixel(std::int64_t value) const { return ClassicPixels(value, pixelsPerMM_); }

int PageDocument::PrintableWidthPixels() const {
    return DotsFromHundredths(std::int64_t{printer_.horzSizeMM} * 100, printer_.dpi, DotRounding::Down);
}

int PageDocument::PrintableHeightPixels() const {
    return DotsFromHundredths(std::int64_t{printer_.vertSizeMM} * 100, printer_.dpi, DotRounding::Down);
}

void PageDocument::SetOffset(int x, int y) {
    FOffsetX = x;
    FOffsetY = y;
}

void PageDocument::Newpage() { OpenPage(std::make_shared<PagePicture>(printer_.horzSizeMM * 100, printer_.vertSizeMM * 100)); }

void PageDocument::OpenPage(std::shared_ptr<PagePicture> page) {
    int carriedSize = 0;
    if (FPageCanvas) {
        carriedSize = PixelsToPoints(FPageCanvas->fontPixelHeight, printer_.dpi);
        FPageCanvas.reset();
    }
    FPage = page.get();
    FPageCanvas = std::make_unique<PageCanvas>();
    FPageCanvas->penWidth = kFreshPenWidth;
    if (carriedSize != 0)
        sd_FontSize(carriedSize);
    FPages.push_back(std::move(page));
}

void PageDocument::ClosePage() { FPageCanvas.reset(); }

void PageDocument::ReplacePages() {
    // The last page's storage is used again, pages made one after another being alike in
    // size; not while anyone else still holds it.
    if (FPages.empty() || !FPages.back() || FPages.back().use_count() != 1) {
        FPages.clear();
        return Newpage();
    }
    std::shared_ptr<PagePicture> page = std::move(FPages.back());
    FPages.clear();
    page->Clear();
    OpenPage(std::move(page));
}

void PageDocument::MakePagesFrom(std::unique_ptr<PageSource> source, std::size_t keep) {
    ClosePage();
    FPages.clear();
    FPages.resize(static_cast<std::size_t>(source->PageCount()));
    FPage = nullptr;
    source_ = std::move(source);
    keep_ = std::max<std::size_t>(1, keep);
    scratch_ = std::make_unique<PageDocument>(printer_);
    held_.clear();
}

PagePicture& PageDocument::PageAt(int n) const { return *SharedPageAt(n); }

std::shared_ptr<PagePicture> PageDocument::SharedPageAt(int n) const {
    auto& slot = FPages.at(static_cast<std::size_t>(n - 1));
    if (!source_) return slot;
    held_.erase(std::remove(held_.begin(), held_.end(), n), held_.end());
    held_.push_back(n);
    if (!slot)
        slot = std::make_shared<PagePicture>(source_->Page(n, *scratch_));
    if (held_.size() > keep_) {
        FPages[static_cast<std::size_t>(held_.front() - 1)].reset();
        held_.erase(held_.begin());
    }
    return slot;
}

void PageDocument::sd_FontSize(int size) {
    if (!FPageCanvas) return;
    FPageCanvas->fontPixelHeight = PointsToPixels(size, printer_.dpi);
}

void PageDocument::sd_line(int x1, int y1, int x2, int y2, int penWidth, int penStyle) {
    if (!FPageCanvas) return;
    const int previousWidth = FPageCanvas->penWidth;
    FPageCanvas->penWidth = penWidth;
    FPageCanvas->penStyle = FromPenStyle(penStyle);
    FPage->Record(page_op::Line{{X(x1), Y(y1)}, {X(x2), Y(y2)}, FPageCanvas->penWidth, FPageCanvas->penStyle});
    FPageCanvas->penWidth = previousWidth;
    FPageCanvas->penStyle = Qt::SolidLine;
}

void PageDocument::sd_Rect(int x1, int y1, int x2, int y2) {
    sd_line(x1, y1, x2, y1, 5, 0);
    sd_line(x1, y1, x1, y2, 5, 0);
    sd_line(x2, y1, x2, y2, 5, 0);
    sd_line(x1, y2, x2, y2, 5, 0);
}

void PageDocument::sd_FillRect(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    if (!FPageCanvas) return;
    const QColor previous = FPageCanvas->brush;
    FPageCanvas->brush = FromColorRef(colour);
    const QRect rect = QRect(QPoint(X(x1), Y(y1)), QPoint(X(x2), Y(y2))).normalized();
    FPage->Record(page_op::FillRect{rect.adjusted(0, 0, -1, -1), FPageCanvas->brush});
    FPageCanvas->brush = previous;
}

void PageDocument::FillDots(int left, int top, int right, int bottom, std::uint32_t colour) {
    if (!FPageCanvas || !dotFills_) return;
    QRect rect(QPoint(left, top), QPoint(right, bottom));
    // A bar's corners come in order: normalising them, out of line in Qt, cost a label more
    // than recording the bar.
    if (right < left || bottom < top) rect = rect.normalized();
    FPage->Record(page_op::FillRect{rect.adjusted(0, 0, -1, -1), FromColorRef(colour)});
}

void PageDocument::EndStamp() {
    if (FPageCanvas && dotFills_) FPage->EndStamp();
}

void PageDocument::sd_Ellipse(int x1, int y1, int x2, int y2) {
    if (!FPageCanvas) return;
    const QRect box = Box(X(x1), Y(y1), X(x2), Y(y2));
    FPage->Record(page_op::Ellipse{box, FPageCanvas->penWidth, FPageCanvas->brush});
}

void PageDocument::sd_Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!FPageCanvas) return;
    const QRect box = Box(X(x1), Y(y1), X(x2), Y(y2));
    const double start = RayAngle(box, X(x3), Y(y3));
    double span = RayAngle(box, X(x4), Y(y4)) - start;
    while (span <= 0) span += 360.0;  // counter-clockwise; equal end points make a whole ellipse
    FPage->Record(page_op::Arc{box, start, span, FPageCanvas->penWidth});
}

QSize PageDocument::TextExtent(std::string_view text) const {
    if (!FPageCanvas) return {0, 0};
    return MeasureText(text, FPageCanvas->fontPixelHeight);
}

QSize PageDocument::TextExtentAt(std::string_view text, int points) const {
    return MeasureText(text, PointsToPixels(points, printer_.dpi));
}

void PageDocument::WriteText(int px, int py, std::string_view text, QSize extent) {
    FPage->Record(page_op::Text{{px, py}, std::string(text), FPageCanvas->fontPixelHeight, FPageCanvas->brush,
                                extent});
}

void PageDocument::sd_print(int x, int y, std::string_view text, int width, int height) {
    if (!FPageCanvas) return;
    int px = X(x);
    int py = Y(y);
    const QSize extent = TextExtent(text);
    if (width != 0 && Topixel(width) > extent.width())
        px += (Topixel(width) - extent.width()) / 2;
    if (height != 0 && Topixel(height) > extent.height())
        py += (Topixel(height) - extent.height()) / 2;
    WriteText(px, py, text, extent);
}

void PageDocument::PrintAtDots(int px, int py, std::string_view text) {
    if (!FPageCanvas) return;
    WriteText(px, py, text, TextExtent(text));
}

void PageDocument::sc_print(int x, int y, std::string_view text, char direction) {
    if (!FPageCanvas) return;
    const QSize sample = TextExtent(Big5("金"));
    int px = X(x);
    int py = Y(y);
    std::size_t i = 0;
    while (i < text.size()) {
        const int n = IsDoubleByteChar(text.substr(i)) ? 2 : 1;
        const std::string_view character = text.substr(i, static_cast<std::size_t>(n));
        WriteText(px, py, character, TextExtent(character));
        i += static_cast<std::size_t>(n);
        switch (direction) {
            case 1: py += sample.height(); break;
            case 2: px -= sample.width() / (3 - n); break;
            case 3: px += sample.width() / (3 - n); break;
            default: break;
        }
    }
}

void PageDocument::DrawImage(const QRect& target, const std::string& fileName, bool ownSize) {
    QImageReader reader(QFile::decodeName(fileName.c_str()));
    QImage image = reader.read();
    if (image.isNull())
        throw FileError("無法讀取點陣圖檔 ", fileName, reader.errorString().toStdString());
    const QRect rect = ownSize ? QRect(target.topLeft(), image.size()) : target;
    FPage->Record(page_op::Image{rect, std::move(image)});
}

void PageDocument::DrawBmp(int x, int y, const std::string& fileName) {
    if (!FPageCanvas) return;
    DrawImage(QRect(X(x), Y(y), 0, 0), fileName, true);
}

void PageDocument::StretchDrawBmp(int x, int y, int width, int height, const std::string& fileName) {
    if (!FPageCanvas) return;
    const QRect target(QPoint(X(x), Y(y)),
                       QPoint(Topixel(std::int64_t{x} + FOffsetX + width) - 1,
                              Topixel(std::int64_t{y} + FOffsetY + height) - 1));
    DrawImage(target, fileName, false);
}
