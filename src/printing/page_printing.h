#pragma once
#include <vector>

class PageDocument;
class Progress;
class QPrinter;

// Prints pages first to last (1-based, inclusive) as one job: one page pixel per
// printer pixel from the printable area's origin, a new sheet between two pages, no
// document name, on the paper the document was laid out on (the printer is set to it,
// so the job asks for it). The document must have been made for this printer's resolution.
// A job that cannot be started, or that the printer or its print service refuses,
// throws AppError; nothing is submitted for a bad range or a mismatched printer.
// Progress, if any, may stop the printing: then false is returned, no job reaches
// the queue, and a printer's output file is left as it was.
bool PrintPages(const PageDocument& document, QPrinter& printer, int firstPage, int lastPage,
                Progress* progress = nullptr);

// The same for the given pages (1-based), in that order and as often as listed: the
// job is exactly these sheets, so the printer must carry no range, page set, copies
// or order of its own. No page, or one that the document lacks, is a bad range.
bool PrintPages(const PageDocument& document, QPrinter& printer, const std::vector<int>& pages,
                Progress* progress = nullptr);
