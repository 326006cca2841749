#include "layout/stock_pages.h"

#include <QPageLayout>
#include <QPageSize>
#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/label_symbol.h"
#include "layout/stock_fit.h"
#include "page/page_document.h"
#include "printing/print_service.h"
#include "symbology/byte_text.h"
#include "symbology/code39.h"
#include "symbology/element_walk.h"

namespace {

constexpr int kLeastNarrowTenths = 2;  // the narrowest bar a user can choose
constexpr std::uint32_t kBlack = 0;

// Dots from the page's origin, rounded inwards: a label's rectangle holds only the dots
// that lie wholly on it.
int DotsUp(Micrometres length, int dpi) {
    const std::int64_t scaled = length * dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + 25399) / 25400 : -(-scaled / 25400));
}
int DotsDown(Micrometres length, int dpi) {
    const std::int64_t scaled = length * dpi;
    return static_cast<int>(scaled >= 0 ? scaled / 25400 : -((-scaled + 25399) / 25400));
}

int TenthsToDots(int tenths, int dpi) { return static_cast<int>((std::int64_t{tenths} * dpi * 2 + 254) / 508); }

int Rows(const std::vector<LabelPlace>& places, std::size_t i) {
    int row = 0;
    for (std::size_t j = 1; j <= i; ++j)
        if (places[j].y != places[j - 1].y) ++row;
    return row;
}

int Column(const std::vector<LabelPlace>& places, std::size_t i) {
    int column = 0;
    while (column < static_cast<int>(i) && places[i - column - 1].y == places[i].y) ++column;
    return column;
}

// Bars and both quiet zones of `characters` symbol characters, in dots.
std::int64_t SymbolSpan(std::size_t characters, int narrow) {
    const ElementScale scale{true, narrow};
    return SymbolWidth(characters, scale) + 2 * std::int64_t{scale.Quiet()};
}

std::string Caption(const std::string& entry, const LabelSettings& settings) {
    const SplitResult split = SplitEntry(entry);
    return CaptionText(split.value, split.description, PageTarget, settings.caption);
}

}  // namespace

QPageSize StockPaper(const LabelStock& stock) {
    return QPageSize(QSizeF(stock.paperWidth / 1000.0, stock.paperHeight / 1000.0), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

bool TurnsLabel(const LabelStock& stock) {
    return LabelsPerSheet(stock) == 1 && stock.width == stock.paperWidth && stock.height == stock.paperHeight &&
           stock.height > stock.width;
}

QPageLayout::Orientation StockOrientation(const LabelStock& stock) {
    return TurnsLabel(stock) ? QPageLayout::Landscape : QPageLayout::Portrait;
}

namespace {

// The product as its pages are laid out on the paper: a turned label's sizes trade places.
LabelStock AsLaidOut(const LabelStock& stock, const QPageLayout& paper) {
    if (!TurnsLabel(stock) || paper.orientation() != QPageLayout::Landscape) return stock;
    LabelStock turned = stock;
    std::swap(turned.width, turned.height);
    std::swap(turned.paperWidth, turned.paperHeight);
    return turned;
}

}  // namespace

std::vector<QRect> StockLabelRects(const LabelStock& product, const PrinterGeometry& printer) {
    const LabelStock stock = AsLaidOut(product, printer.layout);
    const int dpi = printer.dpi;
    // Labels are placed from the paper's corner; a printer's unprintable margin moves the
    // page's origin, and what lies beyond the printable area is no label's.
    const QRectF printable = printer.layout.paintRect(QPageLayout::Millimeter);
    const Micrometres originX = Rounded(printable.left() * 1000), originY = Rounded(printable.top() * 1000);
    const QRect page(0, 0, DotsDown(Rounded(printable.width() * 1000), dpi),
                     DotsDown(Rounded(printable.height() * 1000), dpi));
    std::vector<QRect> rects;
    for (const LabelPlace& place : LabelPlaces(stock)) {
        const int left = DotsUp(place.x - originX, dpi), top = DotsUp(place.y - originY, dpi);
        const int right = DotsDown(place.x + stock.width - originX, dpi);
        const int bottom = DotsDown(place.y + stock.height - originY, dpi);
        rects.push_back(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & page);
    }
    return rects;
}

QPoint OffsetDots(PrinterOffset offset, int dpi) {
    const auto dots = [dpi](Micrometres length) {
        return static_cast<int>(std::lround(static_cast<double>(length) * dpi / 25400.0));
    };
    return {dots(offset.x), dots(offset.y)};
}

PrinterGeometry PutOnStockPaper(QPrinter& queue, const LabelStock& stock) {
    queue.setPageOrientation(QPageLayout::Portrait);
    SetQueuePaper(queue, StockPaper(stock));
    const QMarginsF upright = queue.pageLayout().margins();
    queue.setPageOrientation(StockOrientation(stock));
    PrinterGeometry geometry = GeometryOf(queue);
    if (TurnsLabel(stock)) {
        // Qt keeps a queue's margins unturned on a turned page. Handed over a quarter turn
        // clockwise, the page's left edge is the paper's top and its top the paper's right.
        const QMarginsF margins(upright.top(), upright.right(), upright.bottom(), upright.left());
        const PrinterGeometry turned = MakeGeometry(
            geometry.dpi, QPageLayout(geometry.layout.pageSize(), QPageLayout::Landscape, margins,
                                      geometry.layout.units(), QMarginsF()));
        geometry.layout = turned.layout;
        geometry.horzSizeMM = turned.horzSizeMM;
        geometry.vertSizeMM = turned.vertSizeMM;
        geometry.handedUpright = true;
    }
    return geometry;
}

PrinterGeometry StockPaperGeometry(const LabelStock& stock, int dpi) {
    PrinterGeometry paper =
        MakeGeometry(dpi, QPageLayout(StockPaper(stock), StockOrientation(stock), QMarginsF(), QPageLayout::Millimeter));
    paper.handedUpright = TurnsLabel(stock);
    return paper;
}

StockPages::StockPages(PageDocument& document, const LabelStock& stock, const std::vector<std::string>& entries,
                       const std::vector<bool>& selected, const LabelSettings& settings, StockRun run,
                       const EntryPlaces& places)
    : settings_(settings), run_(run) {
    const std::vector<LabelPlace> sheet = LabelPlaces(stock);
    if (run.start < 1 || run.start > static_cast<int>(sheet.size())) ThrowStartOffSheet(run.start, stock);
    run_.copies = std::max(1, run.copies);

    const int dpi = document.Printer().dpi;
    shift_ = OffsetDots(run.offset, dpi);
    rects_ = StockLabelRects(stock, document.Printer());
    int narrowest = std::numeric_limits<int>::max(), lowest = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const QRect& rect = rects_[i];
        places_.push_back({rect, Rows(sheet, i), Column(sheet, i)});
        narrowest = std::min(narrowest, rect.isEmpty() ? 0 : rect.width());
        lowest = std::min(lowest, rect.isEmpty() ? 0 : rect.height());
    }

    narrow_ = NarrowDots(settings.narrowWidth, dpi);
    barHeight_ = TenthsToDots(settings.barHeight, dpi);
    captionGap_ = TenthsToDots(kCaptionGap, dpi);
    const int captionHeight = document.TextExtentAt(Big5("金"), kCaptionPoints).height();
    height_ = barHeight_ + (settings.printCaption ? captionGap_ + captionHeight : 0);
    if (height_ > lowest) ThrowLabelTooTall(settings.barHeight, stock, dpi, height_);

    for (std::size_t i = 0; i < entries.size() && i < selected.size(); ++i) {
        if (!selected[i]) continue;
        entries_.push_back(entries[i]);
        const std::string value = SplitEntry(entries[i]).value;
        if (!IsDrawableValue(value)) continue;
        const std::string place = PlaceOf(places, i);
        const std::size_t characters = EncodeValue(value, settings.edition).size();
        const std::int64_t span = SymbolSpan(characters, narrow_);
        if (span > narrowest) {
            int narrower = 0;
            for (int n = settings.narrowWidth - 1; n >= kLeastNarrowTenths && narrower == 0; --n)
                if (SymbolSpan(characters, NarrowDots(n, dpi)) <= narrowest) narrower = n;
            int fits = 0;  // besides the start and stop characters
            while (SymbolSpan(static_cast<std::size_t>(fits) + 3, narrow_) <= narrowest) ++fits;
            ThrowBarsTooWide(place, value, stock, dpi, static_cast<int>(std::min<std::int64_t>(span, 1 << 30)),
                             narrower, fits);
        }
        if (settings.printCaption) {
            const int captionWidth = document.TextExtentAt(Caption(entries[i], settings), kCaptionPoints).width();
            if (captionWidth > narrowest) ThrowCaptionTooWide(place, value, stock, dpi, captionWidth);
        }
    }
}

int StockPages::PageCount() const {
    const std::size_t labels = static_cast<std::size_t>(run_.start - 1) + entries_.size() * run_.copies;
    return static_cast<int>(std::max<std::size_t>(1, (labels + places_.size() - 1) / places_.size()));
}

const PagePicture& StockPages::Page(int n, PageDocument& scratch) const {
    scratch.ReplacePages();
    scratch.sd_FontSize(kCaptionPoints);
    const std::size_t perSheet = places_.size();
    const std::size_t first = static_cast<std::size_t>(n - 1) * perSheet;
    const std::size_t skipped = static_cast<std::size_t>(run_.start - 1);
    for (std::size_t slot = std::max(first, skipped); slot < first + perSheet; ++slot) {
        const std::size_t entry = (slot - skipped) / run_.copies;
        if (entry >= entries_.size()) break;
        const SplitResult split = SplitEntry(entries_[entry]);
        if (!IsDrawableValue(split.value)) continue;
        const Place& place = places_[slot - first];
        const std::string symbols = EncodeValue(split.value, settings_.edition);
        const int width = static_cast<int>(SymbolWidth(symbols.size(), {true, narrow_}));
        const int left = shift_.x() + place.rect.left() + (place.rect.width() - width) / 2;
        const int top = shift_.y() + place.rect.top() + (place.rect.height() - height_) / 2;
        const BarRun run = WalkElements(symbols, narrow_, 3 * narrow_, left);
        for (const Bar& bar : run.bars) scratch.FillDots(bar.x, top, bar.x + bar.width, top + barHeight_, kBlack);
        if (settings_.printCaption) {
            const std::string caption = Caption(entries_[entry], settings_);
            const int captionWidth = scratch.TextExtent(caption).width();
            scratch.PrintAtDots(shift_.x() + place.rect.left() + (place.rect.width() - captionWidth) / 2,
                                top + barHeight_ + captionGap_, caption);
        }

        LabelMark mark;
        const int quiet = kQuietZoneNarrows * narrow_;
        mark.bars = QRect(QPoint(left, top), QPoint(left + width - 1, top + barHeight_ - 1));
        mark.quietZone = mark.bars.adjusted(-quiet, 0, quiet, 0);
        mark.label = place.rect;
        mark.symbols = symbols;
        mark.value = split.value;
        // Full ASCII drops what it cannot encode, so the bars may not carry the value shown.
        const std::string_view inner = std::string_view(symbols).substr(1, symbols.size() - 2);
        mark.shown = settings_.edition == Edition::FullAscii ? Trim(split.value) : UpperCase(split.value);
        mark.carried = settings_.edition == Edition::FullAscii ? DeCode39(inner) : std::string(inner);
        mark.row = place.row;
        mark.column = place.column;
        scratch.FPage->Mark(std::move(mark));
    }
    return *scratch.FPage;
}
