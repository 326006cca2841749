#pragma once
#include <string>
#include <vector>

class PageDocument;
class QIODevice;
class QPagedPaintDevice;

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
