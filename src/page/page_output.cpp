#include "page/page_output.h"

#include <fcntl.h>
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

// One run of pages written on one thread to one PDF.
struct Part {
    int first;
    int last;
    std::unique_ptr<PageDocument> scratch;
    std::unique_ptr<QFile> file;
    std::vector<std::string> under;  // what goes under each page, made beside it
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

void WritePart(const PageSource& pages, const PrinterGeometry& printer, Part& part, QIODevice& out,
               StampTable& stamps, std::atomic<int>& done, const std::stop_token& stop) {
    QPdfWriter writer(&out);
    writer.setCreator(QStringLiteral("Varrick"));
    writer.setResolution(printer.dpi);
    writer.setPageLayout(printer.layout);
    QPainter painter;
    if (!painter.begin(&writer))
        throw AppError(Big5("無法開始列印工作"));
    PdfPageLayers layers(printer, stamps);
    part.under.reserve(static_cast<std::size_t>(part.last - part.first + 1));
    for (int n = part.first; n <= part.last && !stop.stop_requested(); ++n) {
        if (n > part.first)
            writer.newPage();
        part.under.push_back(layers.Play(pages.Page(n, *part.scratch), painter));
        ++done;
    }
    if (!painter.end())
        throw AppError(Big5("列印工作失敗"));
    // A part that did not reach its disk whole (a full disk) must not reach the join.
    if (part.file && (!part.file->flush() || part.file->error() != QFileDevice::NoError))
        throw TemporaryFolderError(part.file->errorString().toStdString());
}

std::vector<Part> SplitPages(int pageCount, const PrinterGeometry& printer) {
    const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostParts);
    const int parts = pageCount < kLeastPagesToSplit ? 1 : cores;
    std::vector<Part> split;
    for (int i = 0; i < parts; ++i) {
        const int first = pageCount * i / parts + 1;
        const int last = pageCount * (i + 1) / parts;
        split.push_back({first, last, std::make_unique<PageDocument>(printer), nullptr, {}});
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
    if (parts.size() > 1)
        for (Part& part : parts) part.file = UnnamedTemporaryFile();
    std::atomic<int> done = 0;
    StampTable stamps;
    QBuffer whole;  // one part is made in memory, as it may need nothing more
    whole.open(QIODevice::WriteOnly);
    ShapeTextOnce();
    ParallelTick report;
    if (progress) report = [&] { return progress->Report(done, total); };
    const bool written = RunInParallel(static_cast<int>(parts.size()), [&](int i, std::stop_token stop) {
        Part& part = parts[static_cast<std::size_t>(i)];
        WritePart(pages, printer, part, part.file ? static_cast<QIODevice&>(*part.file) : whole, stamps, done, stop);
    }, report);
    if (!written) return false;
    const bool layered = std::any_of(parts.front().under.begin(), parts.front().under.end(),
                                     [](const std::string& under) { return !under.empty(); });
    if (parts.size() == 1 && !layered && !printer.handedUpright) {
        device.write(whole.data());  // a failing device keeps its error for the caller to find
        return true;
    }
    std::vector<PdfPart> joinedParts;
    for (Part& part : parts) {
        PdfPart joined;
        if (part.file) {
            joined.descriptor = part.file->handle();
        } else {
            joined.bytes = whole.data().toStdString();
            whole.buffer().clear();
        }
        joined.under = std::move(part.under);
        joinedParts.push_back(std::move(joined));
    }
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
