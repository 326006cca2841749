#pragma once
#include <vector>

#include "printing/printer_language.h"

class LabelSheet;
class PageDocument;
class Progress;
class QPrinter;
struct PrinterGeometry;

// The language labels go to this printer in: a label printer's own for a print queue
// whose language is one (chosen in 印表機設定, or named by its driver) when the pages are a
// sheet of labels; pages otherwise.
PrinterLanguage LabelLanguageOf(const QPrinter& printer, const PageDocument& document);

// The labels of the pages (1-based; all of them when none are given) in a label printer's
// language, as one raw job on the printer's queue, sent once the whole job is written.
// Returns the labels sent, or -1 when progress stopped the writing and nothing was sent.
// Throws AppError as the print service refuses, and as WriteLabels does.
long long PrintLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& geometry,
                      const QPrinter& printer, const std::vector<int>& pages = {}, Progress* progress = nullptr);
