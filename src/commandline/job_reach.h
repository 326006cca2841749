#pragma once
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "commandline/sheet_input.h"
#include "commandline/sheet_verify.h"
#include "page/printer_geometry.h"
#include "printing/printer_language.h"
#include "stock/label_stock.h"

class LabelSheet;
class PageDocument;
class Progress;
class QIODevice;
struct LabelsOptions;

// A print queue a labels job was sent to.
class JobQueue {
public:
    virtual ~JobQueue() = default;
    // The service's warning for a paused queue, whose job will wait (Big5); empty for one
    // that prints at once. Throws AppError for a queue that takes no jobs.
    virtual std::string PausedWarning() const = 0;
    // The language its jobs are written in: chosen for it, or named by its driver.
    virtual PrinterLanguage Language() const = 0;
    // Its printer as it reports itself, or put on the product's paper.
    virtual PrinterGeometry Geometry() const = 0;
    virtual PrinterGeometry GeometryOn(const LabelStock& stock) = 0;
    virtual void PrintPages(const PageDocument& document, Progress* progress) = 0;
    // The labels as one raw job in a label printer's language; how many were sent.
    virtual long long PrintLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& geometry,
                                  Progress* progress) = 0;
};

// What a labels job reaches beyond a PDF of a text list: print queues, label printers' languages, reading
// labels back and spreadsheets. Each loads libraries of its own (the print service's,
// the barcode reader's, the spreadsheets'), which a job that only writes PDFs is spared.
class JobReach {
public:
    virtual ~JobReach() = default;
    // Throws AppError for a queue the service does not have.
    virtual std::unique_ptr<JobQueue> OpenQueue(const std::string& name) const = 0;
    virtual ListInput ReadSpreadsheet(const LabelsOptions& options, std::ostream& err) const = 0;
    virtual SheetVerdict Verify(const PageDocument& document, const std::string& withheld, std::ostream& out,
                                std::unique_ptr<Progress> progress) const = 0;
    virtual long long WriteLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& geometry,
                                  const std::string& path, Progress* progress) const = 0;
    virtual long long WriteLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& geometry,
                                  QIODevice& device, Progress* progress) const = 0;
};

// All of them, as the tests and the whole job have them.
const JobReach& WholeReach();
