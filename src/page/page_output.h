#pragma once
#include <string>
#include <vector>

class PageDocument;
class PageSource;
class Progress;
class QIODevice;
class QPagedPaintDevice;
struct PrinterGeometry;

// Plays pages first to last (1-based, inclusive) on a paged device, one page pixel
// per device pixel from the printable area's origin, a new device page between two.
// The device's resolution must be the document's printer resolution.
void RenderPages(const PageDocument& document, QPagedPaintDevice& device, int firstPage, int lastPage);
// The same for the given pages (1-based) in the given order, repeats included.
void RenderPages(const PageDocument& document, QPagedPaintDevice& device, const std::vector<int>& pages);

// Writes every page as a PDF at the document's printer geometry to an open device.
void WritePdf(const PageDocument& document, QIODevice& device);

// The same into a file that appears only when complete, replacing any earlier one;
// a path that cannot be written throws FileError naming it.
void WritePdf(const PageDocument& document, const std::string& path);

// The same two with progress, which may stop the writing: then false is returned,
// and the path is left as it was (a device may hold part of the PDF).
bool WritePdf(const PageDocument& document, QIODevice& device, Progress* progress);
bool WritePdf(const PageDocument& document, const std::string& path, Progress* progress);

// And from a source of pages made for printer: the pages are made and written on
// every core, each core a part of the PDF, and the parts joined.
bool WritePdf(const PageSource& pages, const PrinterGeometry& printer, QIODevice& device, Progress* progress);
bool WritePdf(const PageSource& pages, const PrinterGeometry& printer, const std::string& path, Progress* progress);
