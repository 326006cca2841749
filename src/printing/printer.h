#pragma once
#include <memory>
#include <optional>
#include <string>

#include "page/printer_geometry.h"

class QPageSize;
class QPrinter;

// Bars go on whole dots unless chosen otherwise on a print queue of this resolution or
// less, where an edge rounded on its own makes one element a dot wider than its twin.
inline constexpr int kWholeDotsUpToDpi = 600;

// The geometry of a printer as it reports itself: its resolution (a queue's own, see
// OpenPrintQueue), its page layout, and whole dots on a queue of kWholeDotsUpToDpi or
// less. Throws AppError when it cannot be used.
PrinterGeometry GeometryOf(const QPrinter& printer);

// A queue of the system's print service, by name, as a printer drawn on at the queue's
// own default resolution, with its default paper and that paper's printable area.
// An unknown queue throws AppError naming it.
std::unique_ptr<QPrinter> OpenPrintQueue(const std::string& name);

// A PDF "printer" of the given paper, with the PDF printer's margins.
std::unique_ptr<QPrinter> NewPdfPrinter(const QPageSize& paper);

// A fresh printer of the chosen one's queue, paper, orientation and resolution. Nothing else a
// dialog may have left on the chosen one (a page range, copies) carries over.
std::unique_ptr<QPrinter> PrinterLike(const QPrinter& chosen);

// Takes off the printer whatever a print dialog left on it to pick, repeat or order
// pages (range, page set, copies, collation, order) and makes it one-sided, so that a
// job prints exactly the sheets drawn on it.
void ClearPageSelection(QPrinter& printer);

// The program's current printer: the system's default print queue, else its first
// queue, otherwise Qt's PDF printer, so the program works with no printer installed.
class CurrentPrinter {
public:
    static QPrinter& Get();
    // Throws AppError when the printer cannot be used.
    static PrinterGeometry Geometry();
    // Replaces the current printer (tests, printer setup), with whole dots as chosen
    // or, with no choice, as GeometryOf has it.
    static void Replace(std::unique_ptr<QPrinter> printer, std::optional<bool> wholeDots = std::nullopt);
    // Whether labels go on whole dots now, as chosen or by default; never throws.
    static bool WholeDots();
};
