#include "zpl/zpl_writer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "layout/label_sheet.h"
#include "page/output_file.h"
#include "page/page_font.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "text/file_error.h"
#include "threads/parallel_work.h"
#include "threads/progress.h"
#include "zpl/zpl_formats.h"
#include "zpl/zpl_resolution.h"

namespace {

// The labels go in runs of pages made on several threads, as the PDF's parts are, and
// written in order as each run is done. A run's length depends on the sheet alone, never
// on the cores, so the same labels make the same bytes on any machine.
constexpr int kMostThreads = 8;
constexpr int kLabelsARun = 2048;
// Runs made ahead of the one being written, a thread: what keeps the memory flat.
constexpr int kRunsAhead = 2;

class OrderedRuns {
public:
    OrderedRuns(QIODevice& device, int runs, int window)
        : device_(device), runs_(runs), window_(window), ready_(static_cast<std::size_t>(window)) {}

    // Waits until run may be kept until it is written; false when asked to stop first.
    bool MayMake(int run, const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        return written_.wait(lock, stop, [&] { return run < next_ + window_; });
    }

    // Keeps the run; then, unless another thread is writing, writes every run that is next
    // in order, on this thread: each glyph's download only before the first format that
    // recalls it. The writing is done outside the lock, so that the other threads can hand
    // in their runs meanwhile and go on making the next.
    void Done(int run, ZplRun&& made) {
        std::unique_lock lock(mutex_);
        ready_[Slot(run)] = std::move(made);
        done_[Slot(run)] = true;
        if (writing_) return;
        writing_ = true;
        try {
            while (next_ < runs_ && done_[Slot(next_)]) {
                ZplRun out = std::move(ready_[Slot(next_)]);
                ready_[Slot(next_)] = ZplRun();
                lock.unlock();
                for (const auto& [name, download] : out.glyphs)
                    if (downloaded_.insert(name).second) Write(download);
                Write(out.formats);
                out = ZplRun();  // freed before the next run is taken
                lock.lock();
                done_[Slot(next_)] = false;
                ++next_;
                written_.notify_all();
            }
        } catch (...) {
            if (!lock.owns_lock()) lock.lock();
            writing_ = false;
            throw;
        }
        writing_ = false;
    }

private:
    std::size_t Slot(int run) const { return static_cast<std::size_t>(run % window_); }

    void Write(const std::string& text) {
        if (device_.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            throw FileError("無法寫入檔案 ", device_.objectName().toStdString(), device_.errorString().toStdString());
    }

    QIODevice& device_;
    const int runs_;
    const int window_;
    std::mutex mutex_;
    std::condition_variable_any written_;
    std::vector<ZplRun> ready_;
    std::vector<bool> done_ = std::vector<bool>(ready_.size());
    std::unordered_set<std::uint64_t> downloaded_;  // only the writing thread's
    int next_ = 0;
    bool writing_ = false;
};

}  // namespace

long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, QIODevice& device,
                   const std::vector<int>& pages, Progress* progress) {
    const LabelLook& look = sheet.Look();
    CheckZplPrintable(printer.dpi, look.scale.narrow);
    if (look.Classic()) throw AppError(Big5("ZPL 標籤必須在整數印表機點上"));
    const int total = static_cast<int>(pages.size());
    const int pagesARun = std::max(1, kLabelsARun / std::max(1, sheet.LabelsPerPage()));
    const int runs = (total + pagesARun - 1) / pagesARun;
    const int threads =
        std::clamp(std::min(runs, static_cast<int>(std::thread::hardware_concurrency())), 1, kMostThreads);
    OrderedRuns ordered(device, runs, threads * kRunsAhead);
    std::atomic<int> nextRun = 0;
    std::atomic<int> pagesDone = 0;
    std::atomic<long long> labels = 0;
    ShapeTextOnce();
    ParallelTick report;
    if (progress) report = [&] { return progress->Report(pagesDone, total); };
    const bool written = RunInParallel(threads, [&](int, std::stop_token stop) {
        ZplFormats formats(printer);
        for (int run = nextRun++; run < runs; run = nextRun++) {
            if (!ordered.MayMake(run, stop)) return;
            formats.Begin();
            const int end = std::min(total, (run + 1) * pagesARun);
            for (int i = run * pagesARun; i < end; ++i) {
                if (stop.stop_requested()) return;
                sheet.ForEachLabel(pages[static_cast<std::size_t>(i)], [&](std::string_view entry, const LabelSlot& slot) {
                    formats.Label(entry, slot, look);
                });
                ++pagesDone;
            }
            ordered.Done(run, formats.Finish());
        }
        labels += formats.Labels();
    }, report);
    return written ? labels.load() : -1;
}

long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, QIODevice& device, Progress* progress) {
    std::vector<int> pages(static_cast<std::size_t>(sheet.PageCount()));
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i] = static_cast<int>(i) + 1;
    return WriteZpl(sheet, printer, device, pages, progress);
}

long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, const std::string& path,
                   Progress* progress) {
    OutputFile file(path);
    const long long labels = WriteZpl(sheet, printer, file.Device(), progress);
    if (labels < 0) {
        file.Cancel();
        return labels;
    }
    file.Commit();
    return labels;
}
