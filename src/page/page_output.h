#pragma once
#include <string>

#include "page/pdf_write_failed.h"

class PageDocument;
class PageSource;
class Progress;
class QIODevice;
struct PrinterGeometry;

// A paper larger than a PDF page can be (14400 points, 5080 mm, a side) throws AppError
// naming its size, before anything is written.

// Whether a PDF of so many pages can be made here (CheckRoomForPdf: the open-file limit,
// the temporary folder's free space), for a job to ask before anything else; every
// WritePdf asks it before it makes a page. outputInTemporaryFolder: a print job's PDF.
void CheckPdfFits(int pageCount, bool outputInTemporaryFolder);

// Writes every page as a PDF at the document's printer geometry to an open device,
// one page pixel per printer pixel from the printable area's origin.
// Progress, if any, may stop the writing: then false is returned, and the device
// may hold part of the PDF. A device that refuses bytes throws PdfWriteFailed.
bool WritePdf(const PageDocument& document, QIODevice& device, Progress* progress = nullptr);

// The same into a file that appears only when complete, replacing any earlier one;
// a stopped writing leaves the path as it was, and a path that cannot be written
// throws FileError naming it. A path that names a device, a FIFO or a socket is written
// into as it is and stays what it was.
bool WritePdf(const PageDocument& document, const std::string& path, Progress* progress = nullptr);

// And from a source of pages made for printer: the pages are made and written on
// every core, each core a part of the PDF, and the parts joined.
bool WritePdf(const PageSource& pages, const PrinterGeometry& printer, QIODevice& device, Progress* progress);
bool WritePdf(const PageSource& pages, const PrinterGeometry& printer, const std::string& path, Progress* progress);
