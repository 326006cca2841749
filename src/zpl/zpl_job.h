#pragma once
#include <vector>

class LabelSheet;
class PageDocument;
class Progress;
class QPrinter;
struct PrinterGeometry;

// Whether labels go to this printer as ZPL II: a print queue whose driver names ZPL, and
// pages that are a sheet of labels.
bool SpeaksZpl(const QPrinter& printer, const PageDocument& document);

// The labels of the pages (1-based; all of them when none are given) as one raw job on the
// printer's queue, sent once the whole job is written. Returns the labels sent, or -1 when
// progress stopped the writing and nothing was sent. Throws AppError as the print service
// refuses, and as WriteZpl does.
long long PrintZpl(const LabelSheet& sheet, const PrinterGeometry& geometry, const QPrinter& printer,
                   const std::vector<int>& pages = {}, Progress* progress = nullptr);
