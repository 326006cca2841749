#pragma once

class PageDocument;
class QPrinter;

// Prints pages first to last (1-based, inclusive) as one job: one page pixel per
// printer pixel from the printable area's origin, a new sheet between two pages, no
// document name. The document must have been made for this printer's geometry.
// A job that cannot be started, or that the printer or its print service refuses,
// throws AppError; nothing is submitted for a bad range or a mismatched printer.
void PrintPages(const PageDocument& document, QPrinter& printer, int firstPage, int lastPage);
