#pragma once
#include <string>
#include <vector>

#include "page/pdf_write_failed.h"

class LayerSpill;
class QIODevice;

// One PDF of a document's pages and what goes under each of its pages.
struct PdfPart {
    int descriptor = -1;  // the PDF's file, open and read from its start; or, when -1, the PDF in bytes
    std::string bytes;
    LayerSpill* layers = nullptr;  // what goes under its pages: the layers from firstLayer on, or nothing
    std::size_t firstLayer = 0;
};

// Writes the pages of the parts, in order, as one PDF to out, each page over what its
// part puts under it. Shapes (as StampTable keeps them) become the forms /B0, /B1...
// those layers place. Streams are copied as they are, never decoded and compressed
// again, and the layers are read back only as they are written. Each part is let go
// once its pages are taken, so the join holds one part at a time besides what it
// writes; descriptors stay open. `rotate`, when not 0, turns every page clockwise by
// that many degrees (a multiple of 90).
void JoinPdfs(const std::vector<PdfPart>& parts, const std::vector<std::vector<int>>& shapes, QIODevice& out,
              int rotate = 0);

// Content deflated fast, for a PDF stream with /FlateDecode.
std::string Deflated(const std::string& content);
