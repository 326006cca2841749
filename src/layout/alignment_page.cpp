#include "layout/alignment_page.h"

#include <algorithm>

#include "layout/stock_pages.h"
#include "length/printer_dots.h"
#include "page/page_document.h"

namespace {

constexpr int kLineMicrometres = 200;   // as thin as a scale's line, thick enough for any printer
constexpr int kArmMicrometres = 3'000;  // each way from the centre
constexpr std::uint32_t kBlack = 0;

int Dots(int micrometres, int dpi) { return std::max(1, DotsFromMicrometres(micrometres, dpi, DotRounding::Down)); }

}  // namespace

AlignmentPage::AlignmentPage(const PageDocument& document, const LabelStock& stock, PrinterOffset offset) {
    const int dpi = document.Printer().dpi;
    const QPoint shift = OffsetDots(offset, dpi);
    for (const QRect& rect : StockLabelRects(stock, document.Printer()))
        if (!rect.isEmpty()) rects_.push_back(rect.translated(shift));
    line_ = Dots(kLineMicrometres, dpi);
    arm_ = Dots(kArmMicrometres, dpi);
}

const PagePicture& AlignmentPage::Page(int, PageDocument& scratch) const {
    scratch.ReplacePages();
    for (const QRect& r : rects_) {
        // The outline inside the label, its outer edge on the label's edge.
        const int line = std::min({line_, r.width() / 2, r.height() / 2});
        const int right = r.left() + r.width(), bottom = r.top() + r.height();
        scratch.FillDots(r.left(), r.top(), right, r.top() + line, kBlack);
        scratch.FillDots(r.left(), bottom - line, right, bottom, kBlack);
        scratch.FillDots(r.left(), r.top() + line, r.left() + line, bottom - line, kBlack);
        scratch.FillDots(right - line, r.top() + line, right, bottom - line, kBlack);
        // The cross, as thick as the outline, through the label's centre and within it.
        const int x = r.left() + (r.width() - line) / 2, y = r.top() + (r.height() - line) / 2;
        const int across = std::min(arm_, r.width() / 2 - line), down = std::min(arm_, r.height() / 2 - line);
        scratch.FillDots(x + line / 2 - across, y, x + line / 2 + across, y + line, kBlack);
        scratch.FillDots(x, y + line / 2 - down, x + line, y + line / 2 + down, kBlack);
    }
    return *scratch.FPage;
}
