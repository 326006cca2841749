// What a PDF page shows against what its page picture shows: fills, stamps and text
// cells go into a layer of their own under Qt's drawing, so both their place and
// their order against everything else must come out as the picture has them.
#include <gtest/gtest.h>

#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <sstream>

#include "page/page_document.h"
#include "page/page_output.h"
#include "page/printer_geometry.h"
#include "support/page_fixture.h"
#include "text/big5.h"

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kNavy = 0x800000;     // 0x00BBGGRR
constexpr std::uint32_t kPaleYellow = 0xC0FFFF;

// One page of a PDF at dpi, without smoothing.
QImage RenderSharp(const QString& pdf, int page, int dpi) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath("page");
    const int rc = QProcess::execute("pdftoppm", {"-q", "-r", QString::number(dpi), "-aa", "no", "-aaVector", "no",
                                                  "-gray", "-singlefile", "-f", QString::number(page), "-l",
                                                  QString::number(page), pdf, prefix});
    if (rc != 0) return {};
    QImageReader::setAllocationLimit(512);  // megabytes: a page at 600 dpi is more than Qt's default
    return QImage(prefix + ".pgm").convertToFormat(QImage::Format_Grayscale8);
}

bool Dark(const QImage& image, int x, int y) { return image.constScanLine(y)[x] < 128; }

// Pixels where the PDF page and the page picture disagree on dark or light, away from
// the picture's edges. The PDF is rendered at twice the printer's resolution: an edge
// that falls exactly between two pixels may go either way, but a whole printer pixel
// out of place is two pixels and shows.
int Mismatches(const QString& pdf, int pageNo, const PagePicture& page, const PrinterGeometry& printer) {
    const QImage shown = RenderSharp(pdf, pageNo, 2 * printer.dpi);
    const QImage picture = RenderPage(page, printer.dpi);
    const QImage meant = picture.scaled(picture.size() * 2);  // each printer pixel a 2 x 2 block
    EXPECT_FALSE(shown.isNull());
    const QPoint origin = printer.layout.paintRectPixels(printer.dpi).topLeft() * 2;
    int mismatches = 0;
    for (int y = 1; y + 1 < meant.height() && y + origin.y() < shown.height(); ++y)
        for (int x = 1; x + 1 < meant.width() && x + origin.x() < shown.width(); ++x) {
            const bool dark = Dark(meant, x, y);
            if (Dark(shown, x + origin.x(), y + origin.y()) == dark) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) edge = edge || Dark(meant, x + dx, y + dy) != dark;
            mismatches += !edge;
        }
    return mismatches;
}

// Bars of one shape, as a label's characters are drawn: a stamp each.
void DrawStamp(PageDocument& doc, int x, int y, int height) {
    const int bars[][2] = {{0, 3}, {12, 3}, {18, 9}, {30, 9}, {42, 3}};
    for (const auto& bar : bars) doc.sd_FillRect(x + bar[0], y, x + bar[0] + bar[1], y + height, kBlack);
    doc.EndStamp();
}

}  // namespace

TEST(PdfLayers, EveryPageShowsWhatItsPictureShows) {
    struct Case {
        const char* name;
        std::function<void(PageDocument&)> draw;
    };
    // Texts of spaces draw their opaque cell and no glyphs, so that rasterisers agree.
    const std::string blank = Big5("      ");
    const Case cases[] = {
        {"one shape at every offset a tenth of a millimetre can round to",
         [](PageDocument& d) {
             for (int i = 0; i < 40; ++i) DrawStamp(d, 50 + i * 45, 100 + (i % 3) * 131, 76 + i % 4);
         }},
        {"fills of several colours, with and without stamps around them",
         [](PageDocument& d) {
             d.sd_FillRect(40, 40, 400, 90, kNavy);
             DrawStamp(d, 60, 120, 76);
             d.sd_FillRect(500, 40, 900, 900, kPaleYellow);
             d.sd_FillRect(600, 100, 640, 800, kBlack);
             DrawStamp(d, 520, 300, 200);
         }},
        {"a fill drawn after a text lies over its cell",
         [&](PageDocument& d) {
             d.sd_FillRect(100, 100, 700, 300, kBlack);
             d.sd_FontSize(20);
             d.sd_print(150, 150, blank, 0, 0);
             d.sd_FillRect(200, 160, 260, 190, kBlack);
         }},
        {"a later white fill cuts into earlier bars",
         [](PageDocument& d) {
             DrawStamp(d, 100, 100, 300);
             DrawStamp(d, 160, 100, 300);
             d.sd_FillRect(90, 200, 400, 250, kWhite);
             DrawStamp(d, 220, 150, 100);
         }},
        {"a stamp drawn after a text, over its cell",
         [&](PageDocument& d) {
             d.sd_FillRect(100, 100, 700, 300, kNavy);
             d.sd_FontSize(24);
             d.sd_print(120, 120, blank, 0, 0);
             DrawStamp(d, 130, 130, 40);
             d.sd_line(100, 400, 700, 400, 8, 0);
             DrawStamp(d, 300, 380, 60);
         }},
    };
    QTemporaryDir dir;
    for (const int dpi : {150, 300}) {
        for (const Case& c : cases) {
            PageDocument doc(A4Printer(dpi));
            c.draw(doc);
            doc.ClosePage();
            const std::string pdf = dir.filePath("page.pdf").toStdString();
            WritePdf(doc, pdf);
            EXPECT_EQ(Mismatches(QString::fromStdString(pdf), 1, *doc.FPages.front(), doc.Printer()), 0)
                << c.name << " at " << dpi << " dpi";
        }
    }
}

TEST(PdfLayers, PagesWrittenInPartsKeepTheirOwnLayers) {
    // Enough pages to be written in parts and joined, each page's stamps in its own places.
    const PrinterGeometry printer = A4Printer(150);
    PageDocument doc(printer);
    constexpr int kPages = 11;
    for (int n = 1; n <= kPages; ++n) {
        if (n > 1) doc.Newpage();
        for (int i = 0; i < n; ++i) DrawStamp(doc, 100 + 80 * i, 100 + 150 * n, 60);
        doc.sd_FillRect(100, 2500, 100 + 50 * n, 2600, kNavy);
    }
    doc.ClosePage();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("parts.pdf");
    WritePdf(doc, pdf.toStdString());
    for (int n = 1; n <= kPages; ++n)
        EXPECT_EQ(Mismatches(pdf, n, *doc.FPages[static_cast<std::size_t>(n - 1)], printer), 0) << "page " << n;
}

TEST(PdfLayers, PagesOfManyPdfsOnEachThreadKeepTheirOwnLayers) {
    // More pages than any thread writes into one PDF, whatever the number of cores: each
    // page shows its number in its stamps and fill, so a layer put under the wrong page,
    // in whichever part or PDF, shows.
    const PrinterGeometry printer = A4Printer(150);
    PageDocument doc(printer);
    constexpr int kPages = 4 * 1024 + 3;
    for (int n = 1; n <= kPages; ++n) {
        if (n > 1) doc.Newpage();
        for (int i = 0; i <= n % 5; ++i) DrawStamp(doc, 100 + 80 * i, 100 + 20 * (n % 13), 60);
        doc.sd_FillRect(100, 1000, 110 + 5 * (n % 97), 1100, kNavy);
    }
    doc.ClosePage();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("many.pdf");
    WritePdf(doc, pdf.toStdString());
    for (const int n : {1, 2, 1024, 1025, 1026, 2048, 2049, 2050, 3073, 4096, 4097, kPages})
        EXPECT_EQ(Mismatches(pdf, n, *doc.FPages[static_cast<std::size_t>(n - 1)], printer), 0) << "page " << n;
}

namespace {

// One page of a PDF at dpi through Ghostscript or poppler, one bit a dot, as the printer's
// raster filter draws it.
QImage RenderDots(const QString& pdf, int dpi, bool ghostscript) {
    QTemporaryDir dir;
    const QString image = dir.filePath("page.pbm");
    const int rc = ghostscript
                       ? QProcess::execute("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pbmraw",
                                                  "-r" + QString::number(dpi), "-sOutputFile=" + image, pdf})
                       : QProcess::execute("pdftoppm", {"-q", "-r", QString::number(dpi), "-mono", "-singlefile", pdf,
                                                        dir.filePath("page")});
    if (rc != 0) return {};
    return QImage(image).convertToFormat(QImage::Format_Grayscale8);
}

// The lengths of the dark runs along a line of the image.
std::vector<int> DarkRuns(const QImage& image, QPoint from, QPoint step, int length) {
    std::vector<int> runs;
    int run = 0;
    for (int i = 0; i < length; ++i) {
        const QPoint p = from + step * i;
        const bool dark = image.rect().contains(p) && Dark(image, p.x(), p.y());
        if (dark) ++run;
        if ((!dark || i + 1 == length) && run > 0) runs.push_back(run), run = 0;
    }
    return runs;
}

}  // namespace

TEST(PdfLayers, BarsOnWholeDotsCoverExactlyTheirDotsInEitherRasteriser) {
    // Stamps at every row a label can start on, drawn at the document's own resolution: a
    // bar a row taller or a dot narrower than laid out is a fault a scanner may not see but
    // a whole-dot printer must not make. Turned pages come out a quarter turned.
    const int bars[][2] = {{0, 2}, {4, 2}, {8, 6}, {20, 6}, {32, 2}};
    constexpr int kHeight = 61;
    for (const int dpi : {203, 300}) {
        for (const bool turned : {false, true}) {
            // A label printer's 4 x 6 inch paper, edge to edge: whole dots from its corner.
            PrinterGeometry printer = MakeGeometry(
                dpi, QPageLayout(QPageSize(QSizeF(288, 432), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
            printer.wholeDots = true;
            printer.handedUpright = turned;
            PageDocument doc(printer);
            std::vector<QPoint> places;
            for (int i = 0; i < 48; ++i) {
                const QPoint at(30 + (i % 6) * 90, 40 + (i / 6) * 67 * dpi / 203 + i % 6);
                places.push_back(at);
                for (const auto& bar : bars)
                    doc.FillDots(at.x() + bar[0], at.y(), at.x() + bar[0] + bar[1], at.y() + kHeight, kBlack);
                doc.EndStamp();
            }
            doc.ClosePage();
            QTemporaryDir dir;
            const QString pdf = dir.filePath("bars.pdf");
            WritePdf(doc, pdf.toStdString());
            for (const bool ghostscript : {true, false}) {
                const QImage dots = RenderDots(pdf, dpi, ghostscript);
                ASSERT_FALSE(dots.isNull());
                const std::string name = std::string(ghostscript ? "gs" : "pdftoppm") + " at " + std::to_string(dpi) +
                                         " dpi" + (turned ? ", turned" : "");
                // Turned clockwise, the page's (x, y) is the image's (width - 1 - y, x).
                const auto onImage = [&](QPoint p) { return turned ? QPoint(dots.width() - 1 - p.y(), p.x()) : p; };
                const auto turn = [&](QPoint step) { return turned ? QPoint(-step.y(), step.x()) : step; };
                int wrong = 0;
                std::string first;
                for (const QPoint& at : places) {
                    const std::vector<int> across =
                        DarkRuns(dots, onImage(at + QPoint(-3, kHeight / 2)), turn({1, 0}), 44);
                    const std::vector<int> down = DarkRuns(dots, onImage(at + QPoint(1, -3)), turn({0, 1}), kHeight + 6);
                    if (across == std::vector<int>{2, 2, 6, 6, 2} && down == std::vector<int>{kHeight}) continue;
                    if (wrong++ == 0) {
                        std::ostringstream seen;
                        seen << "; the first at " << at.x() << "," << at.y() << ": across";
                        for (const int run : across) seen << ' ' << run;
                        seen << ", down";
                        for (const int run : down) seen << ' ' << run;
                        first = seen.str();
                    }
                }
                EXPECT_EQ(wrong, 0) << name << ": of " << places.size() << " stamps" << first;
            }
        }
    }
}
