#pragma once
#include <memory>
#include <vector>

#include "printing/printer_language.h"

class LabelFormatter;
class LabelSheet;
class Progress;
class QIODevice;
struct PrinterGeometry;
struct PrinterMedia;

// The formatter of a label printer language (not Pages), for labels on the media.
std::unique_ptr<LabelFormatter> MakeFormatter(PrinterLanguage language, const PrinterMedia& media);

// Writes the labels of the given pages (1-based, in that order) in a label printer's
// language: each label laid out once (DescribeLabel) and rendered by the language's
// formatter, one printer label a label or a row across the liner, in runs made on several
// threads and written in order. Returns the labels written; progress, told on the calling
// thread, counts pages and may stop the writing (then -1).
// Throws AppError when the printer cannot print the labels, FileError when the device
// cannot be written.
long long WriteLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& printer,
                      QIODevice& device, const std::vector<int>& pages, Progress* progress = nullptr);

// Every page of the sheet.
long long WriteLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& printer,
                      QIODevice& device, Progress* progress = nullptr);

// The same into a file that appears only when complete, replacing any earlier one.
long long WriteLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& printer,
                      const std::string& path, Progress* progress = nullptr);
