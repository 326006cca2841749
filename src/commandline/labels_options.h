#pragma once
#include <QPageSize>
#include <optional>
#include <string>
#include <vector>

#include "commandline/labels_arguments.h"
#include "layout/label_settings.h"
#include "spreadsheet/sheet_entries.h"
#include "stock/printer_offset.h"
#include "symbology/serial_run.h"
#include "symbology/list_encoding.h"

// What varrick-labels was asked to do, read from its arguments alone: no file, printer
// or print queue is touched here.
struct LabelsOptions {
    enum class Format { Pdf, Zpl, Tspl, Epl };
    using Task = LabelsTask;
    Task task = Task::Sheet;
    LabelSettings settings;                  // title in Big5, ready for the captions
    std::string operand;                     // FILE ("-" for standard input), the --pattern VALUE or the --list-stock TEXT, in UTF-8
    std::string output = "labels.pdf";       // "-" for standard output
    std::optional<std::string> printer;      // print queue, instead of a PDF
    int dpi = 1200;                          // of the PDF (of a label printer's language: 203); a queue prints at its own
    std::optional<Format> format;            // unset: a PDF, or with --printer the queue's language
    std::optional<bool> wholeDots;           // unset: on a queue of 600 dpi or less only
    QPageSize paper = QPageSize(QPageSize::A4);
    std::optional<std::string> stock;        // "BRAND PART" of the label stock, UTF-8; unset: the grid
    int start = 1;                           // label on the first sheet of the stock
    int copies = 1;                          // of each entry, side by side
    std::optional<PrinterOffset> offset;     // unset: the one kept for the printer's queue, if any
    ListEncoding encoding = ListEncoding::Auto;
    SheetChoice sheet;        // the columns, header and sheet of a FILE read as a spreadsheet (by its extension)
    std::optional<SerialRequest> serial;        // a numbered run to lay out instead of FILE; formats in Big5
    bool verify = false;      // read every label back before writing or printing
    bool verifyOnly = false;  // and then write and print nothing
    bool duplicateWarning = true;  // name the values that repeat on standard error
};

// Arguments without the program's name. Throws UsageError.
LabelsOptions ParseLabelsOptions(const std::vector<std::string>& args);

