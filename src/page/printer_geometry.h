#pragma once
#include <QMarginsF>
#include <QPageLayout>

class QPageSize;

// What a page document needs to know of the printer it is made for.
struct PrinterGeometry {
    int dpi = 0;          // LOGPIXELSX
    int horzSizeMM = 0;   // HORZSIZE: printable width, whole millimetres
    int vertSizeMM = 0;   // VERTSIZE: printable height, whole millimetres
    QPageLayout layout;   // the paper and its unprintable margins
    // Every narrow element the same whole number of dots and every wide three times it,
    // rather than each edge placed in tenths of a millimetre and rounded on its own.
    bool wholeDots = false;
    // Pages laid out turned a quarter (landscape) are handed over upright, each PDF page
    // turned a quarter clockwise, so that the dots laid out across become rows down the
    // paper from its top: no driver's rounding of the paper's far edge moves them.
    bool handedUpright = false;
    // The device's dots start where the printable area does rather than at the paper's
    // corner: a print queue's driver renders only the area inside its margins, which may
    // end between two of its dots (2 pt at 300 dpi).
    bool dotsFromMargins = false;
};

// The geometry of a printer with the given resolution, paper and margins.
PrinterGeometry MakeGeometry(int dpi, const QPageLayout& layout);

// The unprintable margins given to the PDF printer, those of a common page printer
// (A4 leaves 203 x 289 mm printable).
QMarginsF PdfPrinterMargins();

// A PDF "printer" of the given paper and resolution.
PrinterGeometry PdfPrinterGeometry(int dpi, const QPageSize& paper);
