#include "page/page_output.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "page/document_pages.h"
#include "page/job_room.h"
#include "page/layer_spill.h"
#include "page/output_file.h"
#include "page/page_document.h"
#include "page/page_font.h"
#include "page/pdf_join.h"
#include "page/pdf_layers.h"
#include "page/unnamed_file.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "text/file_error.h"
#include "threads/parallel_work.h"
#include "threads/progress.h"

namespace {

// Below this many pages a second part costs more than it saves.
constexpr int kLeastPagesToSplit = 8;
constexpr int kMostParts = 4;
// The join holds every object of the PDF it is taking, several kilobytes a page, so a
// thread writes its run of pages as PDFs of at most this many pages each.
constexpr int kMostPagesAPdf = 1024;

// One run of pages written on one thread, as one PDF or several in a row.
struct Part {
    int first;
    int last;
    std::unique_ptr<PageDocument> scratch;
    bool inMemory = false;  // one PDF made in memory, as it may need nothing more
    // Otherwise the PDFs, each of kMostPagesAPdf pages or less, one after another in one
    // file, so that a thread holds two descriptors however long its run.
    std::unique_ptr<QFile> file;
    std::vector<std::pair<qint64, qint64>> pdfs;  // where each lies in the file, and its size
    std::unique_ptr<LayerSpill> under;  // what goes under each page, made beside it
    ToUnicodeFixes toUnicode;  // what the captions' glyphs are to be named by
};

// A file that did not take its bytes whole (a full disk) must not reach the join.
void CheckWritten(QFileDevice& file) {
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw TemporaryFolderError(file.errorString().toStdString());
}

// Writes pages first to last as one PDF to out; false when stopped before the last.
bool WritePages(const PageSource& pages, const PrinterGeometry& printer, Part& part, int first, int last,
                QIODevice& out, PdfPageLayers& layers, std::atomic<int>& done, const std::stop_token& stop) {
    QPdfWriter writer(&out);
    writer.setCreator(QStringLiteral("Varrick"));
    writer.setResolution(printer.dpi);
    // Qt's writer would put its origin on the printable area's corner rounded to a pixel:
    // given the whole page, its painter starts where the layer under it does.
    QPageLayout whole = printer.layout;
    whole.setMode(QPageLayout::FullPageMode);
    writer.setPageLayout(whole);
    QPainter painter;
    if (!painter.begin(&writer))
        throw AppError(Big5("無法開始列印工作"));
    painter.translate(PdfPageOrigin(printer));
    int n = first;
    for (; n <= last && !stop.stop_requested(); ++n) {
        if (n > first)
            writer.newPage();
        part.under->Add(layers.Play(pages.Page(n, *part.scratch), painter));
        ++done;
    }
    if (!painter.end())
        throw AppError(Big5("列印工作失敗"));
    return n > last;
}

void WritePart(const PageSource& pages, const PrinterGeometry& printer, Part& part, QBuffer& whole,
               std::atomic<int>& done, const std::stop_token& stop) {
    PdfPageLayers layers(printer);
    for (int first = part.first; first <= part.last; first += kMostPagesAPdf) {
        QIODevice* out = part.inMemory ? static_cast<QIODevice*>(&whole) : part.file.get();
        const qint64 start = out->pos();
        const bool finished = WritePages(pages, printer, part, first,
                                         std::min(part.last, first + kMostPagesAPdf - 1), *out, layers, done, stop);
        if (!part.inMemory) {
            CheckWritten(*part.file);
            part.pdfs.emplace_back(start, part.file->pos() - start);
        }
        if (!finished) return;
    }
    if (!part.under->Flush())
        throw TemporaryFolderError(part.under->Device().errorString().toStdString());
    part.toUnicode = layers.TextFixes();
}

// One task and nobody to tell of its progress gain nothing from a thread of their own, and
// on the calling thread the fonts it laid the pages out with serve again: Qt keeps a
// thread's fonts to that thread, and loading the page font afresh was a tenth of a
// one-label run.
bool OnThreads(int count, const ParallelTick& report) { return count > 1 || report; }

bool RunParts(int count, const ParallelTask& task, const ParallelTick& report) {
    if (OnThreads(count, report)) return RunInParallel(count, task, report);
    task(0, std::stop_token());
    return true;
}

int PartCount(int pageCount) {
    const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostParts);
    return pageCount < kLeastPagesToSplit ? 1 : cores;
}

bool MadeInMemory(int pageCount) { return PartCount(pageCount) == 1 && pageCount <= kMostPagesAPdf; }

// A file on the temporary folder's file system (a print job's) takes of the same free space.
bool InTemporaryFolder(const QIODevice& device) {
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    struct stat output {}, folder {};
    return file && file->handle() >= 0 && ::fstat(file->handle(), &output) == 0 &&
           ::stat(QFile::encodeName(QDir::tempPath()).constData(), &folder) == 0 && output.st_dev == folder.st_dev;
}

std::vector<Part> SplitPages(int pageCount, const PrinterGeometry& printer) {
    const int parts = PartCount(pageCount);
    std::vector<Part> split;
    for (int i = 0; i < parts; ++i) {
        Part part;
        part.first = pageCount * i / parts + 1;
        part.last = pageCount * (i + 1) / parts;
        part.scratch = std::make_unique<PageDocument>(printer);
        part.inMemory = MadeInMemory(pageCount);
        if (part.inMemory) {
            auto buffer = std::make_unique<QBuffer>();
            buffer->open(QIODevice::ReadWrite);
            part.under = std::make_unique<LayerSpill>(std::move(buffer));
        } else {
            part.file = UnnamedTemporaryFile();
            part.under = std::make_unique<LayerSpill>(UnnamedTemporaryFile());
        }
        split.push_back(std::move(part));
    }
    return split;
}

// The largest page side a PDF holds (the format's own limit, in points): viewers show
// nothing larger, so such a page is refused rather than written.
constexpr double kLargestPdfSide = 14400;

std::string Millimetres(double length) {
    QString text = QString::number(length, 'f', 1);
    if (text.endsWith(QLatin1String(".0"))) text.chop(2);
    return text.toStdString();
}

void RefuseTooLargeForPdf(const PrinterGeometry& printer) {
    const QSizeF points = printer.layout.fullRect(QPageLayout::Point).size();
    if (points.width() <= kLargestPdfSide && points.height() <= kLargestPdfSide) return;
    const QSizeF paper = printer.layout.fullRect(QPageLayout::Millimeter).size();
    throw AppError(Big5("頁面 ") + Millimetres(paper.width()) + " x " + Millimetres(paper.height()) +
                   Big5(" mm 大於 PDF 每邊最多 14400 點（5080 mm）的頁面"));
}

}  // namespace

bool WritePdf(const PageDocument& document, QIODevice& device, Progress* progress) {
    return WritePdf(DocumentPages(document), document.Printer(), device, progress);
}

bool WritePdf(const PageDocument& document, const std::string& path, Progress* progress) {
    return WritePdf(DocumentPages(document), document.Printer(), path, progress);
}

void CheckPdfFits(int pageCount, bool outputInTemporaryFolder) {
    // Pages made in memory take no file of their own.
    if (!MadeInMemory(pageCount)) CheckRoomForPdf(pageCount, PartCount(pageCount), outputInTemporaryFolder);
}

bool WritePdf(const PageSource& pages, const PrinterGeometry& printer, QIODevice& device, Progress* progress) {
    RefuseTooLargeForPdf(printer);
    const int total = pages.PageCount();
    CheckPdfFits(total, InTemporaryFolder(device));
    std::vector<Part> parts = SplitPages(total, printer);
    std::atomic<int> done = 0;
    QBuffer whole;  // the one PDF of a part made in memory
    whole.open(QIODevice::WriteOnly);
    ParallelTick report;
    if (progress) report = [&] { return progress->Report(done, total); };
    if (OnThreads(static_cast<int>(parts.size()), report)) ShapeTextOnce();
    const bool written = RunParts(static_cast<int>(parts.size()), [&](int i, std::stop_token stop) {
        WritePart(pages, printer, parts[static_cast<std::size_t>(i)], whole, done, stop);
    }, report);
    if (!written) return false;
    if (parts.front().inMemory && !parts.front().under->AnyLayer() && !printer.handedUpright &&
        parts.front().toUnicode.empty()) {
        if (device.write(whole.data()) != whole.data().size())
            throw PdfWriteFailed(device.errorString().toStdString());
        return true;
    }
    std::vector<PdfPart> joinedParts;
    for (Part& part : parts) {
        part.scratch.reset();
        if (part.inMemory) {
            PdfPart joined;
            joined.bytes = whole.data().toStdString();
            whole.buffer().clear();
            joined.layers = part.under.get();
            joined.toUnicode = &part.toUnicode;
            joinedParts.push_back(std::move(joined));
        }
        for (const auto& [offset, size] : part.pdfs) {
            PdfPart joined;
            joined.descriptor = part.file->handle();
            joined.offset = offset;
            joined.size = size;
            joined.layers = part.under.get();
            joined.toUnicode = &part.toUnicode;
            joinedParts.push_back(std::move(joined));
        }
    }
    // What making the pages took and gave back goes back to the system before the join
    // takes its own: left to the threads' heaps, it would stay with the process.
    malloc_trim(0);
    // A big join takes a while too: off this thread, so the window stays painted.
    const int rotate = printer.handedUpright ? 90 : 0;
    return RunParts(1, [&](int, std::stop_token) { JoinPdfs(joinedParts, device, rotate); }, report);
}

bool WritePdf(const PageSource& pages, const PrinterGeometry& printer, const std::string& path, Progress* progress) {
    RefuseTooLargeForPdf(printer);  // before the earlier file or the device is touched
    OutputFile file(path);
    try {
        if (!WritePdf(pages, printer, file.Device(), progress)) {
            file.Cancel();
            return false;
        }
    } catch (const PdfWriteFailed&) {
        file.FailWriting();
    }
    file.Commit();
    return true;
}
