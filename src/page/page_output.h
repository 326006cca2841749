#pragma once
#include <string>

class PageDocument;
class PageSource;
class Progress;
class QPagedPaintDevice;
struct PrinterGeometry;

// Plays pages first to last (1-based, inclusive) on a paged device, one page pixel
// per device pixel from the printable area's origin, a new device page between two.
// The device's resolution must be the document's printer resolution.
void RenderPages(const PageDocument& document, QPagedPaintDevice& device, int firstPage, int lastPage);

// Writes every page to a PDF at the document's printer geometry. The file appears
// only when complete; a path that cannot be written throws AppError naming it.
void WritePdf(const PageDocument& document, const std::string& path);
// The same with progress, which may stop it: then false, and the path as it was.
bool WritePdf(const PageDocument& document, const std::string& path, Progress* progress);

// Writes every page of a source made for printer to a PDF, the pages made and written
// on every core. Progress, when given, hears of each finished page and may stop the
// writing: then false is returned, and the path is left as it was.
bool WritePdf(const PageSource& pages, const PrinterGeometry& printer, const std::string& path, Progress* progress);
