#include "zpl/language_writer.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_set>

#include "layout/label_description.h"
#include "layout/label_sheet.h"
#include "page/output_file.h"
#include "page/page_document.h"
#include "page/page_font.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "text/file_error.h"
#include "threads/parallel_work.h"
#include "threads/progress.h"
#include "zpl/command_formats.h"
#include "zpl/epl_commands.h"
#include "zpl/label_formatter.h"
#include "zpl/tspl_commands.h"
#include "zpl/zpl_formats.h"
#include "zpl/zpl_label.h"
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
    // in order, on this thread: each download only before the first format that needs
    // it. The writing is done outside the lock, so that the other threads can hand
    // in their runs meanwhile and go on making the next.
    void Done(int run, PrinterRun&& made) {
        std::unique_lock lock(mutex_);
        ready_[Slot(run)] = std::move(made);
        done_[Slot(run)] = true;
        if (writing_) return;
        writing_ = true;
        try {
            while (next_ < runs_ && done_[Slot(next_)]) {
                PrinterRun out = std::move(ready_[Slot(next_)]);
                ready_[Slot(next_)] = PrinterRun();
                lock.unlock();
                for (const auto& [name, download] : out.downloads)
                    if (downloaded_.insert(name).second) Write(download);
                Write(out.formats);
                out = PrinterRun();  // freed before the next run is taken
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
    std::vector<PrinterRun> ready_;
    std::vector<bool> done_ = std::vector<bool>(ready_.size());
    std::unordered_set<std::uint64_t> downloaded_;  // only the writing thread's
    int next_ = 0;
    bool writing_ = false;
};

// The labels of the pages, each laid out once and handed to the formatter: one printer
// label each, or a row of them across the liner.
class PrinterLabels {
public:
    PrinterLabels(const LabelSheet& sheet, const PrinterGeometry& printer, LabelFormatter& formatter)
        : look_(sheet.Look()),
          media_(sheet.Media()),
          turned_(printer.handedUpright),
          measure_(printer),
          formatter_(formatter) {
        measure_.sd_FontSize(kCaptionPoints);
        measure_.LeaveOutDotFills();
    }

    void Label(std::string_view entry, const LabelSlot& slot) {
        if (media_.linerDots > 0 && count_ > 0 && slot.row != labels_.front().slot.row) EndRow();
        if (count_ == labels_.size()) labels_.emplace_back();
        LabelDescription& label = labels_[count_];
        if (!DescribeLabel(measure_, entry, slot, look_, label) || label.symbol.bars.empty()) return;
        if (media_.linerDots > 0) {
            ++count_;
            return;
        }
        formatter_.Format(std::span(labels_.data(), 1), ZplLabelRect(slot, look_), turned_ && slot.isLabel);
    }

    // A page's last row ends with it.
    void EndRow() {
        if (count_ == 0) return;
        const QRect& first = labels_.front().slot.rect;
        formatter_.Format(std::span(labels_.data(), count_), QRect(0, first.top(), media_.linerDots, first.height()),
                          false);
        count_ = 0;
    }

private:
    const LabelLook& look_;
    const PrinterMedia& media_;
    const bool turned_;
    PageDocument measure_;  // the printer's dots and the caption font: nothing is drawn on it
    LabelFormatter& formatter_;
    std::vector<LabelDescription> labels_;
    std::size_t count_ = 0;
};

}  // namespace

std::unique_ptr<LabelFormatter> MakeFormatter(PrinterLanguage language, const PrinterMedia& media) {
    switch (language) {
        case PrinterLanguage::Zpl: return std::make_unique<ZplFormats>();
        case PrinterLanguage::Tspl: return std::make_unique<CommandFormats>(kTsplCommands, media);
        case PrinterLanguage::Epl: return std::make_unique<CommandFormats>(kEplCommands, media);
        case PrinterLanguage::Pages: break;
    }
    throw AppError(Big5("頁面不是標籤印表機的語言"));
}

long long WriteLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& printer,
                      QIODevice& device, const std::vector<int>& pages, Progress* progress) {
    const LabelLook& look = sheet.Look();
    CheckLabelPrintable(language, printer.dpi, look.scale.narrow);
    if (look.Classic()) throw AppError(LanguageWord(language) + Big5(" 標籤必須在整數印表機點上"));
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
        const std::unique_ptr<LabelFormatter> formatter = MakeFormatter(language, sheet.Media());
        PrinterLabels each(sheet, printer, *formatter);
        for (int run = nextRun++; run < runs; run = nextRun++) {
            if (!ordered.MayMake(run, stop)) return;
            formatter->Begin();
            const int end = std::min(total, (run + 1) * pagesARun);
            for (int i = run * pagesARun; i < end; ++i) {
                if (stop.stop_requested()) return;
                sheet.ForEachLabel(pages[static_cast<std::size_t>(i)],
                                   [&](std::string_view entry, const LabelSlot& slot) { each.Label(entry, slot); });
                each.EndRow();
                ++pagesDone;
            }
            ordered.Done(run, formatter->Finish());
        }
        labels += formatter->Labels();
    }, report);
    return written ? labels.load() : -1;
}

long long WriteLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& printer,
                      QIODevice& device, Progress* progress) {
    std::vector<int> pages(static_cast<std::size_t>(sheet.PageCount()));
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i] = static_cast<int>(i) + 1;
    return WriteLabels(language, sheet, printer, device, pages, progress);
}

long long WriteLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& printer,
                      const std::string& path, Progress* progress) {
    OutputFile file(path);
    const long long labels = WriteLabels(language, sheet, printer, file.Device(), progress);
    if (labels < 0) {
        file.Cancel();
        return labels;
    }
    file.Commit();
    return labels;
}
