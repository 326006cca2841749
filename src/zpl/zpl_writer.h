#pragma once
#include <string>
#include <vector>

class LabelSheet;
class Progress;
class QIODevice;
struct PrinterGeometry;

// Writes every label of the sheet as ZPL II, one format a label (a row across the liner),
// for a label printer of the printer's resolution: each label laid out once as the page
// lays it out (DescribeLabel), then written by ZplFormats, in runs made on several threads
// and written in order (WriteLabels). Returns the labels written; progress, told on the calling thread, counts pages
// and may stop the writing (then -1).
// Throws AppError when the printer cannot print the labels, FileError when the device
// cannot be written.
long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, QIODevice& device,
                   Progress* progress = nullptr);

// Only the labels of the given pages (1-based), in that order.
long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, QIODevice& device,
                   const std::vector<int>& pages, Progress* progress = nullptr);

// The same into the output path names, opened as OutputFile opens it: a regular file
// appears only when complete, replacing any earlier one; a device or FIFO is written into.
long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, const std::string& path,
                   Progress* progress = nullptr);
