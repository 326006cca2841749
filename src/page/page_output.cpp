#include "page/page_output.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "page/page_document.h"
#include "page/page_source.h"
#include "page/pdf_join.h"
#include "page/pdf_layers.h"
#include "page/stamp_table.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "text/file_error.h"
#include "ui/progress.h"

namespace {

// Below this many pages a second part costs more than it saves.
constexpr int kLeastPagesToSplit = 8;
constexpr int kMostParts = 4;
constexpr auto kProgressInterval = std::chrono::milliseconds(50);

// One run of pages written on one thread to one PDF.
struct Part {
    int first;
    int last;
    std::unique_ptr<PageDocument> scratch;  // made on the calling thread: its creation sets PixelsPerMM
    std::unique_ptr<QTemporaryFile> file;
    std::vector<std::string> under;  // what goes under each page, made beside it
};

void WritePart(const PageSource& pages, const PrinterGeometry& printer, Part& part, QIODevice& out,
               StampTable& stamps, std::atomic<int>& done, const std::atomic<bool>& stop) {
    QPdfWriter writer(&out);
    writer.setCreator(QStringLiteral("Varrick"));
    writer.setResolution(printer.dpi);
    writer.setPageLayout(printer.layout);
    QPainter painter;
    if (!painter.begin(&writer))
        throw AppError(Big5("無法開始列印工作"));
    PdfPageLayers layers(printer, stamps);
    part.under.reserve(static_cast<std::size_t>(part.last - part.first + 1));
    for (int n = part.first; n <= part.last && !stop; ++n) {
        if (n > part.first)
            writer.newPage();
        part.under.push_back(layers.Play(pages.Page(n, *part.scratch), painter));
        ++done;
    }
    if (!painter.end())
        throw AppError(Big5("列印工作失敗"));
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

// Waits for work on another thread, reporting meanwhile; a report that asks to stop
// sets stop, which the work may heed or not.
void AwaitReporting(std::future<void>& work, Progress* progress, const std::atomic<int>& done, int total,
                    std::atomic<bool>& stop) {
    while (work.wait_for(kProgressInterval) != std::future_status::ready)
        if (progress && !stop && !progress->Report(done, total))
            stop = true;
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
    std::atomic<bool> stop = false;
    StampTable stamps;
    QBuffer whole;  // one part is made in memory, as it may need nothing more
    whole.open(QIODevice::WriteOnly);
    std::vector<std::future<void>> running;
    for (Part& part : parts) {
        QIODevice* out = &whole;
        if (parts.size() > 1) {
            part.file = std::make_unique<QTemporaryFile>();
            if (!part.file->open())
                throw FileError("無法寫入檔案 ", part.file->fileTemplate().toStdString(),
                                part.file->errorString().toStdString());
            out = part.file.get();
        }
        running.push_back(std::async(std::launch::async, [&, out, p = &part] {
            WritePart(pages, printer, *p, *out, stamps, done, stop);
        }));
    }
    for (std::future<void>& worker : running)
        AwaitReporting(worker, progress, done, total, stop);
    for (std::future<void>& worker : running)
        worker.get();
    const bool layered = std::any_of(parts.front().under.begin(), parts.front().under.end(),
                                     [](const std::string& under) { return !under.empty(); });
    if (parts.size() == 1 && !layered && !stop) {
        device.write(whole.data());  // a failing device keeps its error for the caller to find
    } else if (!stop) {
        std::vector<PdfPart> joinedParts;
        for (Part& part : parts) {
            PdfPart joined;
            if (part.file) {
                part.file->close();
                joined.path = QFile::encodeName(part.file->fileName()).toStdString();
            } else {
                joined.bytes = whole.data().toStdString();
                whole.buffer().clear();
            }
            joined.under = std::move(part.under);
            joinedParts.push_back(std::move(joined));
        }
        // A big join takes a while too: off this thread, so the window stays painted.
        std::future<void> joining =
            std::async(std::launch::async, [&] { JoinPdfs(joinedParts, stamps.Shapes(), device); });
        AwaitReporting(joining, progress, done, total, stop);
        joining.get();
    }
    return !stop && (!progress || progress->Report(total, total));
}

bool WritePdf(const PageSource& pages, const PrinterGeometry& printer, const std::string& path, Progress* progress) {
    QSaveFile file(QFile::decodeName(path.c_str()));
    const auto fail = [&] { return FileError("無法寫入檔案 ", path, file.errorString().toStdString()); };
    if (!file.open(QIODevice::WriteOnly))
        throw fail();
    if (!WritePdf(pages, printer, file, progress)) {
        file.cancelWriting();
        return false;
    }
    // The PDF's bytes are still in the file's buffer; commit() would publish the file
    // even when writing them out fails (a full disk), so they are flushed and checked first.
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.commit())
        throw fail();
    return true;
}
