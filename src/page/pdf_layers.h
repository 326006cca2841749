#pragma once
#include <QColor>
#include <QPointF>
#include <QRect>
#include <string>
#include <vector>

#include "page/drawn_characters.h"
#include "page/page_picture.h"
#include "page/to_unicode_map.h"

class QPainter;
struct PrinterGeometry;

// Where a page's pixel 0 lies on the paper, in printer pixels from its corner: the
// printable area's corner, rounded to a pixel as Qt's PDF writer rounds it, or exactly
// where the margins end on a device whose dots start there (dotsFromMargins). Both
// layers below are drawn from it.
QPointF PdfPageOrigin(const PrinterGeometry& printer);

// Writes pages to a PDF in two layers. Fills, stamps and text cells that nothing drawn
// before them covers go into a content stream of our own, laid under the page. The rest,
// text above all, is played on the PDF writer's painter, in order, above that layer. For
// one part of a document, on one thread.
//
// Stamps of one height and colour side by side (a label's symbols) are one image mask
// of one row, stretched to their height: a raster filter draws it in one go, where a
// form placed for each character, or a path for each bar, cost Ghostscript two to four
// times the time, and the row, deflated with the layer, takes less room than either.
// On pages handed over turned a quarter they are filled bar by bar instead: poppler
// samples a turned image a dot off here and there, which would break the bars.
class PdfPageLayers {
public:
    explicit PdfPageLayers(const PrinterGeometry& printer);

    // Plays the page on painter and returns the layer under it, deflated (empty when
    // the page has none).
    std::string Play(const PagePicture& page, QPainter& painter);
    // What the fonts' maps back to text must name otherwise for the characters played so far.
    ToUnicodeFixes TextFixes() const;

private:
    void Stamp(const std::vector<PageOp>& ops, std::size_t begin, std::size_t end, OpPlayer& qt);
    void Fills(const std::vector<PageOp>& ops, std::size_t begin, std::size_t end, OpPlayer& qt);
    void Fill(const QColor& color, const QRect& rect);
    void Place(int x, int top, int height, const QColor& color);
    void EndPlacing();
    void SetBits(int begin, int end);
    void Decimal(double n);
    void Ascii85(const std::vector<unsigned char>& bytes);
    void SetColor(const QColor& color);
    void Number(int n);
    void Fraction(int component);
    bool Covered(const QRect& rect) const;
    void Cover(const QRect& rect);
    std::pair<std::size_t, std::size_t> Bands(const QRect& rect) const;

    static constexpr int kBandRows = 256;
    static constexpr int kLastRow = 1 << 20;  // rows beyond any page all fall in the last band

    std::string origin_;  // the page transform that puts printer pixels where the painter's go
    std::vector<int> shape_;  // the stamp being placed: x from its first bar and width, pairs
    std::vector<int> run_;  // the bars placed since the run began: x and width pairs on the page
    std::vector<unsigned char> row_;
    std::string content_;
    std::vector<std::vector<QRect>> covered_;  // what the painter has drawn on this page so far, by band
    QColor color_;
    bool barsAsImages_;
    bool placing_ = false;
    int placedTop_ = 0, placedHeight_ = 0;
    DrawnCharacters drawn_;
};
