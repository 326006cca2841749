#pragma once
#include <string>
#include <vector>

#include "page/pdf_write_failed.h"
#include "page/to_unicode_map.h"

class LayerSpill;
class QIODevice;

// One PDF of a document's pages and what goes under each of its pages.
struct PdfPart {
    int descriptor = -1;  // the file the PDF lies in, `size` bytes from `offset`; or, when -1, the PDF in bytes
    long long offset = 0;
    long long size = 0;
    std::string bytes;
    LayerSpill* layers = nullptr;  // what goes under its pages, read on from where the part before left off; or nothing
    const ToUnicodeFixes* toUnicode = nullptr;  // what its fonts' maps back to text name otherwise; or nothing
};

// Writes the pages of the parts, in order, as one PDF to out, each page over what its
// part puts under it. Streams are copied as they are, never decoded and compressed
// again, and the layers are read back only as they are written. The PDF is written as
// it is copied, one part at a time, each part read in only while its pages are taken;
// so the join holds one part and the places of a few thousand objects, however many
// parts there are, and opens no descriptor of theirs. A font's map back to text is the
// one stream decoded and written afresh, where its part has fixes for it. `rotate`, when not 0, turns every
// page clockwise by that many degrees (a multiple of 90).
void JoinPdfs(const std::vector<PdfPart>& parts, QIODevice& out, int rotate = 0);

// Content deflated fast, for a PDF stream with /FlateDecode.
std::string Deflated(const std::string& content);
