#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_picture.h"
#include "platform/big5.h"  // IsDoubleByteChar
#include "platform/printer.h"

// Printer pixels per millimetre, one value for the whole program: every document's
// creation sets it from its printer.
extern int PixelsPerMM;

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
    // Computes PixelsPerMM and opens the first page.
    explicit PageDocument(const PrinterGeometry& printer);
    virtual ~PageDocument();
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    const PrinterGeometry& Printer() const { return printer_; }

    // 64-bit throughout; a result beyond int saturates (it lies far off any page).
    int Topixel(std::int64_t value) const;
    // The printable area in whole printer pixels: what a page can show of what is drawn.
    int PrintableWidthPixels() const;
    int PrintableHeightPixels() const;
    void SetOffset(int x, int y);
    void Newpage();
    // Completes the last page; from then on no page is open.
    void ClosePage();

    void sd_FontSize(int size);
    void sd_line(int x1, int y1, int x2, int y2, int penWidth, int penStyle);
    void sd_Rect(int x1, int y1, int x2, int y2);
    void sd_FillRect(int x1, int y1, int x2, int y2, std::uint32_t colour);
    void sd_Ellipse(int x1, int y1, int x2, int y2);
    void sd_Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void sd_print(int x, int y, std::string_view text, int width, int height);
    void sc_print(int x, int y, std::string_view text, char direction);
    void DrawBmp(int x, int y, const std::string& fileName);
    void StretchDrawBmp(int x, int y, int width, int height, const std::string& fileName);

    // Size of a text's cell in the open page's font, printer pixels (0 x 0 with no page).
    QSize TextExtent(std::string_view text) const;
    // The same in the page font at a size in points, page open or not.
    QSize TextExtentAt(std::string_view text, int points) const;
    bool PageOpen() const { return FPageCanvas != nullptr; }

    std::vector<std::unique_ptr<PagePicture>> FPages;
    PagePicture* FPage = nullptr;
    std::unique_ptr<PageCanvas> FPageCanvas;
    int FPageNo = 0;
    int FOffsetX = 0;
    int FOffsetY = 0;

private:
    int X(int x) const { return Topixel(std::int64_t{x} + FOffsetX); }
    int Y(int y) const { return Topixel(std::int64_t{y} + FOffsetY); }
    void WriteText(int px, int py, std::string_view text);
    void DrawImage(const QRect& target, const std::string& fileName, bool ownSize);

    PrinterGeometry printer_;
};
