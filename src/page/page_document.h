#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_picture.h"
#include "page/page_source.h"
#include "page/printer_geometry.h"
#include "text/big5.h"  // IsDoubleByteChar

// The state of the canvas a page is being recorded through.
struct PageCanvas {
    int penWidth = 5;
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor brush = Qt::white;
    int fontPixelHeight = 11;  // the platform's default height until a size is set
};

// Printer-sized vector pages drawn in tenths of a millimetre from the printable
// area's top-left corner. While a page is open every primitive records onto it;
// with no page open they do nothing.
class PageDocument {
public:
    // Opens the first page.
    explicit PageDocument(const PrinterGeometry& printer);
    virtual ~PageDocument();
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    const PrinterGeometry& Printer() const { return printer_; }
    // Whole printer pixels per millimetre, this document's own: documents made on
    // other threads at other resolutions do not disturb it.
    int PixelsPerMM() const { return pixelsPerMM_; }

    // 64-bit throughout; a result beyond int saturates (it lies far off any page).
    int Topixel(std::int64_t value) const;
    // The printable area in whole printer pixels: what a page can show of what is drawn.
    int PrintableWidthPixels() const;
    int PrintableHeightPixels() const;
    void SetOffset(int x, int y);
    void Newpage();
    // Completes the last page; from then on no page is open.
    void ClosePage();
    // Opens a new page as Newpage does and forgets every earlier one: for documents
    // that make pages one at a time and keep none.
    void ReplacePages();

    void sd_FontSize(int size);
    void sd_line(int x1, int y1, int x2, int y2, int penWidth, int penStyle);
    void sd_Rect(int x1, int y1, int x2, int y2);
    void sd_FillRect(int x1, int y1, int x2, int y2, std::uint32_t colour);
    // The same in printer dots, right and bottom left out: for what is laid out on whole dots.
    void FillDots(int left, int top, int right, int bottom, std::uint32_t colour);
    // The fills since the previous stamp's end make one shape that recurs (PagePicture::EndStamp).
    void EndStamp();
    // From now on FillDots records nothing: for a device that draws the bars itself from
    // the page's marks (a label printer), where recording each bar only cost time.
    void LeaveOutDotFills() { dotFills_ = false; }
    bool RecordsDotFills() const { return dotFills_; }
    void sd_Ellipse(int x1, int y1, int x2, int y2);
    void sd_Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void sd_print(int x, int y, std::string_view text, int width, int height);
    void sc_print(int x, int y, std::string_view text, char direction);
    // Text whose cell's top-left corner is at (px, py) printer pixels, in the page font:
    // for what is laid out in dots rather than in tenths of a millimetre.
    void PrintAtDots(int px, int py, std::string_view text);
    void DrawBmp(int x, int y, const std::string& fileName);
    void StretchDrawBmp(int x, int y, int width, int height, const std::string& fileName);

    // From now on pages are made on demand from source: the pages so far are dropped,
    // FPages gets one slot a page, empty until the page is asked for, and at most keep
    // made pages are held. No page is open afterwards.
    void MakePagesFrom(std::unique_ptr<PageSource> source, std::size_t keep);
    // Where pages come from when made on demand; nothing when they are all recorded.
    const PageSource* Source() const { return source_.get(); }
    // Page n (1-based), made now when it is not held. The reference lasts only until
    // the cache drops the page; whoever keeps a page shares it instead.
    PagePicture& PageAt(int n) const;
    std::shared_ptr<PagePicture> SharedPageAt(int n) const;

    // Size of a text's cell in the open page's font, printer pixels (0 x 0 with no page).
    QSize TextExtent(std::string_view text) const;
    // The same in the page font at a size in points, page open or not.
    QSize TextExtentAt(std::string_view text, int points) const;
    bool PageOpen() const { return FPageCanvas != nullptr; }

    // Pages made on demand are a cache: held pages fill their slots, the others are empty.
    mutable std::vector<std::shared_ptr<PagePicture>> FPages;
    PagePicture* FPage = nullptr;
    std::unique_ptr<PageCanvas> FPageCanvas;
    int FPageNo = 0;
    int FOffsetX = 0;
    int FOffsetY = 0;

private:
    int X(int x) const { return Topixel(std::int64_t{x} + FOffsetX); }
    int Y(int y) const { return Topixel(std::int64_t{y} + FOffsetY); }
    void OpenPage(std::shared_ptr<PagePicture> page);
    void WriteText(int px, int py, std::string_view text, QSize extent);  // extent as measured
    void DrawImage(const QRect& target, const std::string& fileName, bool ownSize);

    PrinterGeometry printer_;
    int pixelsPerMM_;
    bool dotFills_ = true;
    std::unique_ptr<PageSource> source_;
    std::size_t keep_ = 0;
    mutable std::unique_ptr<PageDocument> scratch_;
    mutable std::vector<int> held_;  // made pages, the least recently asked for first
};
