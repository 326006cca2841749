#include "commandline/labels_command.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "commandline/job_reach.h"
#include "commandline/labels_exit.h"
#include "commandline/labels_options.h"
#include "commandline/serial_list.h"
#include "commandline/quick_command.h"
#include "commandline/stock_listing.h"
#include "commandline/stream_device.h"
#include "commandline/terminal_progress.h"
#include "layout/alignment_page.h"
#include "layout/label_pages.h"
#include "layout/stock_pages.h"
#include "length/printer_dots.h"
#include "printing/media_mismatch.h"
#include "printing/stock_paper.h"
#include "spreadsheet/sheet_kind.h"
#include "page/page_document.h"
#include "page/page_output.h"
#include "page/page_picture.h"
#include "page/pdf_join.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "symbology/code39.h"
#include "symbology/duplicate_values.h"
#include "symbology/entry_file.h"
#include "symbology/entry_order.h"
#include "symbology/selection_check.h"
#include "text/big5.h"
#include "text/file_error.h"
#include "zpl/zpl_label.h"
#include "zpl/zpl_resolution.h"

namespace {

constexpr const char* kStandardStream = "-";

// What the run needs beyond a PDF of a text list. The front starts a job that lacks it
// only for runs that need none of it (WritesPdfOnly).
const JobReach& Needed(const JobReach* reach) {
    if (!reach) throw IoError("this job writes PDFs of text lists only: start it through varrick-labels");
    return *reach;
}

template <typename Step>
auto AsIoError(Step&& step) {
    try {
        return step();
    } catch (const FileError& e) {
        throw IoError(e.utf8Text());
    } catch (const AppError& e) {
        throw IoError(Big5ToUtf8(e.message()));
    }
}

// The list, and how a spreadsheet names its entries; a text file's are named by their lines.
ListInput ReadEntries(const LabelsOptions& o, std::istream& in, const ToolStreams& streams, std::ostream& err,
                      const JobReach* reach) {
    if (o.operand == kStandardStream && streams.inputClosed)
        throw IoError("standard input is closed");
    if (SpreadsheetKind(o.operand)) {
        try {
            return Needed(reach).ReadSpreadsheet(o, err);
        } catch (const FileError& e) {
            throw IoError(e.utf8Text());
        } catch (const AppError& e) {  // a malformed file, or a cell no entry can hold: named in the message
            throw IoError(Big5ToUtf8(e.message()));
        }
    }
    EntryList list;
    try {
        list = o.operand == kStandardStream ? ReadEntryStream(in, o.operand, o.encoding)
                                            : ReadEntryFile(o.operand, o.encoding);
    } catch (const FileError& e) {
        throw IoError(e.utf8Text());
    } catch (const AppError& e) {  // a line that is no text of its encoding
        throw IoError(o.operand + ": " + Big5ToUtf8(e.message()));
    }
    if (list.endedAtNulLine > 0)
        err << "varrick-labels: " << o.operand << ": " << Big5ToUtf8(NulEndWarning(list.endedAtNulLine)) << '\n';
    if (!list.cutDescriptionLines.empty())
        err << "varrick-labels: " << o.operand << ": " << Big5ToUtf8(LongDescriptionWarning(list.cutDescriptionLines))
            << '\n';
    return {std::move(list.entries), {}};
}

// Labels that scan alike are worth a word; they are printed all the same.
void WarnOfDuplicates(const std::vector<std::string>& entries, const LabelsOptions& o, std::ostream& err) {
    if (!o.duplicateWarning) return;
    const DuplicateValues duplicates = FindDuplicateValues(entries, o.settings.edition);
    if (duplicates.Any())
        err << "varrick-labels: " << o.operand << ": " << Big5ToUtf8(DuplicateWarning(duplicates)) << '\n';
}

// Writing over the list the labels are made from would lose the list, whether it is named
// or read from standard input: the same file, by its device and inode, under any name.
void RefuseOutputOverInput(const LabelsOptions& o) {
    if (o.serial || o.printer) return;
    struct stat input {}, output {};
    const bool listOnInput = o.operand == kStandardStream;
    if ((listOnInput ? ::fstat(STDIN_FILENO, &input) : ::stat(o.operand.c_str(), &input)) != 0) return;
    // Only a regular file is lost: a device or FIFO read and written is another's business.
    if (!S_ISREG(input.st_mode)) return;
    const bool onOutput = o.output == kStandardStream;
    if ((onOutput ? ::fstat(STDOUT_FILENO, &output) : ::stat(o.output.c_str(), &output)) != 0) return;
    if (input.st_dev != output.st_dev || input.st_ino != output.st_ino) return;
    const std::string named = onOutput ? "standard output" : o.output;
    throw IoError("the output " + named + " is the list " + (listOnInput ? "on standard input" : "FILE") +
                  " itself; nothing written");
}

// A PDF for standard output that is not open would go nowhere.
void RefuseClosedOutput(const LabelsOptions& o, const ToolStreams& streams) {
    if (!o.printer && o.output == kStandardStream && streams.outputClosed)
        throw IoError("standard output is closed; nothing written");
}

// An output that is this process's own standard output by another name (/dev/stdout)
// takes the PDF alone, as -o - does; the summary goes to standard error.
bool PdfOnStandardOutput(const LabelsOptions& o) {
    if (o.printer) return false;
    if (o.output == kStandardStream) return true;
    struct stat named {}, standard {};
    return ::stat(o.output.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &standard) == 0 &&
           named.st_dev == standard.st_dev && named.st_ino == standard.st_ino;
}

// An entry named by its line in FILE, since a terminal user opens the file at that line:
// what comes before the line's number.
std::string FilePlace(const LabelsOptions& o) {
    const std::string file = o.operand == kStandardStream ? "standard input" : o.operand;
    try {
        return Utf8ToBig5(file + ":");
    } catch (const AppError&) {  // a path Big5 cannot spell
        return "line ";
    }
}

// Puts the lines in list order, each where order says, without a second list of them.
void Reorder(std::vector<std::string>& lines, const std::vector<std::size_t>& order) {
    std::vector<bool> placed(lines.size());
    for (std::size_t start = 0; start < lines.size(); ++start) {
        if (placed[start]) continue;
        std::string first = std::move(lines[start]);
        std::size_t at = start;
        for (std::size_t from = order[at]; from != start; at = from, from = order[at]) {
            lines[at] = std::move(lines[from]);
            placed[at] = true;
        }
        lines[at] = std::move(first);
        placed[at] = true;
    }
}

// The product asked for; one the catalogue does not hold is bad usage, as an unknown paper
// size is, while a product whose labels cannot take a barcode is refused as it stands.
LabelStock StockNamed(const std::string& name) {
    const StockCatalogue catalogue(StockFolders());
    try {
        return catalogue.Stock(name);
    } catch (const AppError& e) {
        for (const LabelStock* stock : catalogue.Search(name))
            if (QString::fromStdString(StockName(*stock)).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
                throw;
        throw UsageError{Big5ToUtf8(e.message()) + " (see --list-stock)"};
    }
}

// An offset typed for this run; else, on a printer, the one kept for its queue.
PrinterOffset OffsetFor(const LabelsOptions& o) {
    if (o.offset) return *o.offset;
    return o.printer ? SavedOffset(*o.printer) : PrinterOffset{};
}

// Whether anything the page draws reaches its paper's printable area.
bool DrawsOnPaper(const PagePicture& page, int dpi) {
    const QRect printable(0, 0, page.MMWidth() * dpi / 2540, page.MMHeight() * dpi / 2540);
    return std::any_of(page.Ops().begin(), page.Ops().end(),
                       [&](const PageOp& op) { return Reach(op).intersects(printable); });
}

// A page with nothing on its paper (an offset, or a product, that puts every label it uses
// off the paper) is still written, as asked, but not in silence. The first page, a whole
// sheet's and the last stand for all: the others are laid out as a whole sheet is.
void WarnOfBlankPage(const PageDocument& document, const PrinterOffset& offset, std::ostream& err) {
    const int pages = static_cast<int>(document.FPages.size());
    for (const int n : {1, 2, pages}) {
        if (n > pages || DrawsOnPaper(document.PageAt(n), document.Printer().dpi)) continue;
        err << "varrick-labels: 第 " << n << " 頁什麼也不會印出：它的標籤都在紙外（位移 " << FormatOffset(offset)
            << " mm）\n";
        return;
    }
}

void Deliver(const PageDocument& document, JobQueue* queue, const LabelsOptions& o, std::ostream& out,
             std::ostream& err, bool terminal) {
    AsIoError([&] {
        if (queue)
            queue->PrintPages(document, ProgressOnTerminal(err, terminal, "printing page").get());
        else if (o.output != kStandardStream)
            WritePdf(document, o.output, ProgressOnTerminal(err, terminal, "writing page").get());
        else {
            StreamDevice device(out);
            const auto fail = [](const std::string& reason) {
                return IoError("cannot write the PDF to standard output (" + reason + ")");
            };
            try {
                WritePdf(document, device);
            } catch (const PdfWriteFailed&) {
                throw fail(device.errorString().toStdString());
            }
            errno = 0;
            if (!out.flush())
                throw fail(errno != 0 ? std::strerror(errno) : device.errorString().toStdString());
        }
    });
}

// Where the pages go: a print queue, or a PDF of the paper asked for; and the printer they
// are laid out for. A label printer's language goes to one, whose labels are the product's or the grid's
// cells: laid out on the product's paper, or the paper asked for, at the printer's resolution.
struct Target {
    std::unique_ptr<JobQueue> queue;
    PrinterGeometry geometry;
    PrinterLanguage language = PrinterLanguage::Pages;
    std::optional<MediaSize> loaded;  // a label printer queue's medium, as its driver states it
};

// A queue that takes no jobs is said before any page is made; a paused one takes the job,
// which waits there: said as a warning. Neither matters when nothing is to be printed.
// The label printer language a format names; pages for a PDF.
PrinterLanguage LanguageOf(LabelsOptions::Format format) {
    switch (format) {
        case LabelsOptions::Format::Zpl: return PrinterLanguage::Zpl;
        case LabelsOptions::Format::Tspl: return PrinterLanguage::Tspl;
        case LabelsOptions::Format::Epl: return PrinterLanguage::Epl;
        case LabelsOptions::Format::Pdf: break;
    }
    return PrinterLanguage::Pages;
}

Target OpenTarget(const LabelsOptions& o, const std::optional<LabelStock>& stock, bool mayBeLabels, std::ostream& err,
                  const JobReach* reach) {
    Target target;
    if (o.printer) target.queue = AsIoError([&] { return Needed(reach).OpenQueue(*o.printer); });
    if (o.printer && !o.verifyOnly) {
        const std::string paused = AsIoError([&] { return target.queue->PausedWarning(); });
        if (!paused.empty()) err << "varrick-labels: " << Big5ToUtf8(paused) << '\n';
    }
    if (mayBeLabels)
        target.language = o.format        ? LanguageOf(*o.format)
                          : target.queue ? AsIoError([&] { return target.queue->Language(); })
                                         : PrinterLanguage::Pages;
    if (target.language != PrinterLanguage::Pages) {
        int dpi = o.dpi;
        if (target.queue) {
            const PrinterGeometry queue = AsIoError([&] { return target.queue->Geometry(); });
            dpi = queue.dpi;
            target.loaded = MediaSizeOf(queue.layout.pageSize());
        }
        target.geometry = stock ? StockPaperGeometry(*stock, dpi) : PdfPrinterGeometry(dpi, o.paper);
        target.geometry.wholeDots = true;
        return target;
    }
    // Labels are placed on the product's paper: the queue's default paper would move them.
    target.geometry = target.queue && stock ? AsIoError([&] { return target.queue->GeometryOn(*stock); })
                      : target.queue        ? AsIoError([&] { return target.queue->Geometry(); })
                      : stock               ? StockPaperGeometry(*stock, o.dpi)
                                            : PdfPrinterGeometry(o.dpi, o.paper);
    target.geometry.wholeDots = o.wholeDots.value_or(target.geometry.wholeDots);
    return target;
}

// Labels of another size than the queue's medium would print askew or across two labels:
// said before the job goes, which still goes (the driver may not know what is loaded).
void WarnOfOtherMedia(const LabelSheet& sheet, const Target& target, std::ostream& err) {
    if (!target.loaded || sheet.Slots().empty()) return;
    const PrinterMedia& media = sheet.Media();
    const LabelSlot& first = sheet.Slots().front();
    MediaSize labels;
    if (media.widthMicrometres > 0 && media.lengthMicrometres > 0) {
        labels = {media.widthMicrometres, media.lengthMicrometres};
    } else {
        const QRect label = ZplLabelRect(first, sheet.Look());
        labels = {MicrometresFromDots(label.width(), target.geometry.dpi),
                  MicrometresFromDots(label.height(), target.geometry.dpi)};
    }
    // A label handed over turned comes out of the printer its length across.
    if (target.geometry.handedUpright && first.isLabel) std::swap(labels.width, labels.length);
    if (const std::optional<std::string> mismatch = MediaMismatch(labels, *target.loaded))
        err << "varrick-labels: " << Big5ToUtf8(*mismatch) << '\n';
}

// The labels in a label printer's language: into the file, onto standard output, or as a raw job on the queue
// once the whole job is written.
long long DeliverLabels(const LabelSheet& sheet, const Target& target, const LabelsOptions& o, std::ostream& out,
                     std::ostream& err, bool terminal, const JobReach* reach) {
    return AsIoError([&]() -> long long {
        const auto progress = ProgressOnTerminal(err, terminal, "writing page");
        if (target.queue) return target.queue->PrintLabels(target.language, sheet, target.geometry, progress.get());
        if (o.output != kStandardStream)
            return Needed(reach).WriteLabels(target.language, sheet, target.geometry, o.output, progress.get());
        StreamDevice device(out);
        const auto fail = [&](const std::string& reason) {
            return IoError("cannot write the " + LanguageName(target.language) + " to standard output (" + reason + ")");
        };
        long long labels = 0;
        try {
            labels = Needed(reach).WriteLabels(target.language, sheet, target.geometry, device, progress.get());
        } catch (const FileError&) {  // a refused write, named by the device's reason
            throw fail(device.errorString().toStdString());
        }
        errno = 0;
        if (!out.flush()) throw fail(errno != 0 ? std::strerror(errno) : device.errorString().toStdString());
        return labels;
    });
}

// The product's labels outlined on one sheet, where this printer, moved by its offset, puts them.
int WriteAlignmentPage(const LabelsOptions& o, std::ostream& out, std::ostream& err, const ToolStreams& streams,
                       const JobReach* reach) {
    RefuseClosedOutput(o, streams);
    const LabelStock stock = StockNamed(*o.stock);
    const Target target = OpenTarget(o, stock, false, err, reach);
    const PrinterOffset offset = OffsetFor(o);
    PageDocument document(target.geometry);
    document.MakePagesFrom(std::make_unique<AlignmentPage>(document, stock, offset), 1);
    WarnOfBlankPage(document, offset, err);
    const bool pdfOnOut = PdfOnStandardOutput(o);
    Deliver(document, target.queue.get(), o, out, err, streams.errorIsTerminal);
    const std::string where = target.queue                  ? "print queue " + *o.printer
                              : o.output == kStandardStream ? "standard output"
                                                            : o.output;
    (pdfOnOut ? err : out) << (target.queue ? "printed" : "wrote") << " the alignment page of " << StockName(stock)
                           << " (offset " << FormatOffset(offset) << " mm) to " << where << '\n';
    return 0;
}

int WriteSheet(const LabelsOptions& o, std::istream& in, std::ostream& out, std::ostream& err,
               const ToolStreams& streams, const JobReach* reach) {
    RefuseClosedOutput(o, streams);
    RefuseOutputOverInput(o);
    // A run is checked whole as it is made, and held as the sheet holds it; a file's lines
    // are checked one by one once sorted.
    std::vector<std::string> entries;
    SerialList run;
    EntryPlaces places;
    if (o.serial) {
        run = ListOfRun(*o.serial, o.settings);
        places = std::move(run.places);
    } else {
        ListInput input = ReadEntries(o, in, streams, err, reach);
        if (!input.placeOf)
            input.placeOf = [file = FilePlace(o)](std::size_t line) { return file + std::to_string(line + 1) + ": "; };
        entries = std::move(input.entries);
        std::vector<std::size_t> lineOf = SortedOrder(entries);
        Reorder(entries, lineOf);
        places = [lineOf = std::move(lineOf), placeOf = std::move(input.placeOf)](std::size_t i) {
            return placeOf(lineOf.at(i));
        };
    }
    const std::vector<bool> selected(entries.size(), true);
    if (!o.serial) {
        if (const SelectionVerdict verdict =
                CheckSelection(entries, selected, o.settings.edition, o.settings.maxChars, places);
            verdict != SelectionVerdict::GoAhead)
            throw Warning(WarningText(verdict));
        // A run's numbers differ, so its values cannot repeat.
        WarnOfDuplicates(entries, o, err);
    }

    const std::optional<LabelStock> stock = o.stock ? std::optional(StockNamed(*o.stock)) : std::nullopt;
    const Target target = OpenTarget(o, stock, true, err, reach);
    JobQueue* const queue = target.queue.get();
    PageDocument document(target.geometry);
    // Pages are laid out as they are read back and written, so that none is held longer than that.
    const std::size_t entryCount = o.serial ? run.entries.size() : entries.size();
    std::unique_ptr<LabelSheet> sheet;
    const PrinterOffset offset = stock ? OffsetFor(o) : PrinterOffset{};
    const StockRun stockRun{o.start, o.copies, offset};
    if (stock && o.serial)
        sheet = std::make_unique<StockPages>(document, *stock, std::move(run.entries), o.settings, stockRun, places);
    else if (stock)
        sheet = std::make_unique<StockPages>(document, *stock, entries, selected, o.settings, stockRun, places);
    else if (o.serial)
        sheet = std::make_unique<LabelPages>(document, std::move(run.entries), o.settings, places);
    else
        sheet = std::make_unique<LabelPages>(document, std::move(entries), selected, o.settings, places);
    const LabelSheet& labels = *sheet;
    document.MakePagesFrom(std::move(sheet), 1);
    if (stock) WarnOfBlankPage(document, offset, err);
    if (target.language != PrinterLanguage::Pages)
        CheckLabelPrintable(target.language, target.geometry.dpi, labels.Look().scale.narrow);
    // Before any page is made, read back or written: a job too big for this machine says so now.
    else AsIoError([&] { CheckPdfFits(static_cast<int>(document.FPages.size()), queue != nullptr); });
    if (target.language != PrinterLanguage::Pages && queue && !o.verifyOnly) WarnOfOtherMedia(labels, target, err);
    // The pages keep what they need of the list; the list and its line numbers go.
    std::vector<std::string>().swap(entries);
    places = nullptr;
    // What the list took is free now but stays with the process (the job keeps freed memory
    // for its pages), while the threads that make the pages take memory of their own:
    // handed back, it does not add to theirs.
    malloc_trim(0);
    const bool pdfOnOut = PdfOnStandardOutput(o);
    if (o.verify) {
        const SheetVerdict verdict = AsIoError([&] {
            return Needed(reach).Verify(document, queue ? "nothing printed" : "nothing written", pdfOnOut ? err : out,
                                        ProgressOnTerminal(err, streams.errorIsTerminal, "reading back label"));
        });
        if (!verdict.allRead) {
            err << verdict.report;
            return kExitLabelsFail;
        }
        if (o.verifyOnly) return 0;
    }
    const std::string where = queue                         ? "print queue " + *o.printer
                              : o.output == kStandardStream ? "standard output"
                                                            : o.output;
    if (target.language != PrinterLanguage::Pages) {
        const long long written = DeliverLabels(labels, target, o, out, err, streams.errorIsTerminal, reach);
        (pdfOnOut ? err : out) << (queue ? "printed " : "wrote ") << entryCount << " entries as " << written << " label"
            << (written == 1 ? "" : "s") << " in " << LanguageName(target.language) << " to " << where << '\n';
        return 0;
    }
    Deliver(document, queue, o, out, err, streams.errorIsTerminal);

    const int pages = static_cast<int>(document.FPages.size());
    (pdfOnOut ? err : out) << (queue ? "printed " : "wrote ") << entryCount << " entries on " << pages << " page"
                           << (pages == 1 ? "" : "s") << " to " << where << '\n';
    return 0;
}

}  // namespace

int RunLabelsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                     const ToolStreams& streams, const JobReach* reach) {
    return ExitOf(
        [&] {
            const LabelsOptions options = ParseLabelsOptions(args);
            const LabelSettings& s = options.settings;
            switch (options.task) {
                case LabelsOptions::Task::Help: out << LabelsUsage(); return 0;
                case LabelsOptions::Task::Version: out << VersionLine(); return 0;
                case LabelsOptions::Task::Pattern:
                    return PrintPattern({s.edition, s.maxChars, s.checkCharacter, s.captionShowsCheck}, options.operand,
                                        out);
                case LabelsOptions::Task::ListStock: ListStock(options.operand, out, err); return 0;
                case LabelsOptions::Task::Sheet: return WriteSheet(options, in, out, err, streams, reach);
                case LabelsOptions::Task::AlignmentPage: return WriteAlignmentPage(options, out, err, streams, reach);
            }
            return kExitUsage;
        },
        err);
}
