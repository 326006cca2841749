#include "page/page_output.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "page/layer_spill.h"
#include "page/page_document.h"
#include "page/page_font.h"
#include "page/page_source.h"
#include "page/pdf_join.h"
#include "page/pdf_layers.h"
#include "page/stamp_table.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "text/file_error.h"
#include "threads/parallel_work.h"
#include "ui/progress.h"

namespace {

// Below this many pages a second part costs more than it saves.
constexpr int kLeastPagesToSplit = 8;
constexpr int kMostParts = 4;
// The join holds every object of the part it is taking, several kilobytes a page, so a
// thread writes its run of pages as PDFs of at most this many pages each.
constexpr int kMostPagesAPdf = 1024;

// One run of pages written on one thread, as one PDF or several in a row.
struct Part {
    int first;
    int last;
    std::unique_ptr<PageDocument> scratch;
    bool inMemory = false;  // one PDF made in memory, as it may need nothing more
    std::vector<std::unique_ptr<QFile>> files;  // otherwise the PDFs, each of kMostPagesAPdf pages or less
    std::unique_ptr<LayerSpill> under;  // what goes under each page, made beside it
};

FileError TemporaryFolderError(const std::string& reason) {
    return FileError("無法寫入檔案 ", QFile::encodeName(QDir::tempPath()).toStdString(), reason);
}

// A part's file has no name, so nothing of it outlives the process however it ends.
std::unique_ptr<QFile> UnnamedTemporaryFile() {
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: the name goes at once.
        QByteArray name = folder + "/varrick-labels.XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.constData());
    }
    if (fd < 0) throw TemporaryFolderError(std::strerror(errno));
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw TemporaryFolderError(file->errorString().toStdString());
    }
    return file;
}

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
               StampTable& stamps, std::atomic<int>& done, const std::stop_token& stop) {
    PdfPageLayers layers(printer, stamps);
    for (int first = part.first; first <= part.last; first += kMostPagesAPdf) {
        QIODevice* out = &whole;
        if (!part.inMemory) out = part.files.emplace_back(UnnamedTemporaryFile()).get();
        const bool finished = WritePages(pages, printer, part, first,
                                         std::min(part.last, first + kMostPagesAPdf - 1), *out, layers, done, stop);
        if (!part.inMemory) CheckWritten(*part.files.back());
        if (!finished) return;
    }
    if (!part.under->Flush())
        throw TemporaryFolderError(part.under->Device().errorString().toStdString());
}

std::vector<Part> SplitPages(int pageCount, const PrinterGeometry& printer) {
    const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostParts);
    const int parts = pageCount < kLeastPagesToSplit ? 1 : cores;
    std::vector<Part> split;
    for (int i = 0; i < parts; ++i) {
        Part part;
        part.first = pageCount * i / parts + 1;
        part.last = pageCount * (i + 1) / parts;
        part.scratch = std::make_unique<PageDocument>(printer);
        part.inMemory = parts == 1 && pageCount <= kMostPagesAPdf;
        if (part.inMemory) {
            auto buffer = std::make_unique<QBuffer>();
            buffer->open(QIODevice::ReadWrite);
            part.under = std::make_unique<LayerSpill>(std::move(buffer));
        } else {
            part.under = std::make_unique<LayerSpill>(UnnamedTemporaryFile());
        }
        split.push_back(std::move(part));
    }
    return split;
}

}  // namespace

bool WritePdf(const PageDocument& document, QIODevice& device, Progress* progress) {
    return WritePdf(DocumentPages(document), document.Printer(), device, progress);
}

bool WritePdf(const PageDocument& document, const std::string& path, Progress* progress) {
    return WritePdf(DocumentPages(document), document.Printer(), path, progress);
}

bool WritePdf(const PageSource& pages, const PrinterGeometry& printer, QIODevice& device, Progress* progress) {
    const int total = pages.PageCount();
    std::vector<Part> parts = SplitPages(total, printer);
    std::atomic<int> done = 0;
    StampTable stamps;
    QBuffer whole;  // the one PDF of a part made in memory
    whole.open(QIODevice::WriteOnly);
    ShapeTextOnce();
    ParallelTick report;
    if (progress) report = [&] { return progress->Report(done, total); };
    const bool written = RunInParallel(static_cast<int>(parts.size()), [&](int i, std::stop_token stop) {
        WritePart(pages, printer, parts[static_cast<std::size_t>(i)], whole, stamps, done, stop);
    }, report);
    if (!written) return false;
    if (parts.front().inMemory && !parts.front().under->AnyLayer() && !printer.handedUpright) {
        if (device.write(whole.data()) != whole.data().size())
            throw PdfWriteFailed(device.errorString().toStdString());
        return true;
    }
    std::vector<PdfPart> joinedParts;
    for (Part& part : parts) {
        part.scratch.reset();
        std::size_t firstLayer = 0;
        if (part.inMemory) {
            PdfPart joined;
            joined.bytes = whole.data().toStdString();
            whole.buffer().clear();
            joined.layers = part.under.get();
            joinedParts.push_back(std::move(joined));
        }
        for (const std::unique_ptr<QFile>& file : part.files) {
            PdfPart joined;
            joined.descriptor = file->handle();
            joined.layers = part.under.get();
            joined.firstLayer = firstLayer;
            firstLayer += kMostPagesAPdf;
            joinedParts.push_back(std::move(joined));
        }
    }
    // What making the pages took and gave back goes back to the system before the join
    // takes its own: left to the threads' heaps, it would stay with the process.
    malloc_trim(0);
    // A big join takes a while too: off this thread, so the window stays painted.
    const int rotate = printer.handedUpright ? 90 : 0;
    return RunInParallel(1, [&](int, std::stop_token) { JoinPdfs(joinedParts, stamps.Shapes(), device, rotate); },
                         report);
}

bool WritePdf(const PageSource& pages, const PrinterGeometry& printer, const std::string& path, Progress* progress) {
    QSaveFile file(QFile::decodeName(path.c_str()));
    const auto fail = [&] { return FileError("無法寫入檔案 ", path, file.errorString().toStdString()); };
    if (!file.open(QIODevice::WriteOnly))
        throw fail();
    try {
        if (!WritePdf(pages, printer, file, progress)) {
            file.cancelWriting();
            return false;
        }
    } catch (const PdfWriteFailed&) {
        throw fail();
    }
    // The PDF's bytes are still in the file's buffer; commit() would publish the file
    // even when writing them out fails (a full disk), so they are flushed and checked first.
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.commit())
        throw fail();
    return true;
}
