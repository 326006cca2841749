#include "verify/label_verify.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <new>
#include <thread>

#include "page/page_document.h"
#include "page/page_font.h"
#include "page/page_picture.h"
#include "page/page_view.h"
#include "threads/parallel_work.h"
#include "threads/progress.h"
#include "verify/code39_reader.h"
#include "verify/label_bands.h"

namespace {


// One band of one page: what a worker draws and reads at once.
struct Job {
    const PagePicture* page;
    Band band;
    std::size_t firstLabel;  // the page's first verdict
};

// Lines spread evenly over a label's bars, whatever the resolution: a scanner's line may
// cross a label anywhere, and a fault in part of its height shows as a second reading.
constexpr int kScanLines = 8;

std::vector<int> ScanRows(const QRect& zone) {
    std::vector<int> rows;
    const int lines = std::min(kScanLines, zone.height());
    for (int k = 0; k < lines; ++k) rows.push_back(zone.top() + (2 * k + 1) * zone.height() / (2 * lines));
    return rows;
}

class Worker {
public:
    explicit Worker(int dpi) : dpi_(dpi) {}

    void Run(const Job& job, std::vector<LabelVerdict>& verdicts) {
        std::vector<int> rows;
        for (const std::size_t m : job.band.marks)
            for (const int y : ScanRows(verdicts[job.firstLabel + m].mark.quietZone)) rows.push_back(y);
        Draw(*job.page, job.band.area, rows);
        for (const std::size_t m : job.band.marks) {
            LabelVerdict& verdict = verdicts[job.firstLabel + m];
            verdict.read = ReadZone(verdict.mark.quietZone, job.band.area.topLeft());
            const std::string& symbols = verdict.mark.symbols;
            const std::string expected = symbols.size() >= 2 ? symbols.substr(1, symbols.size() - 2) : std::string();
            const bool readBack = !expected.empty() && verdict.read.size() == 1 && verdict.read.front() == expected;
            verdict.valueDiffers = readBack && verdict.mark.carried != verdict.mark.shown;
            const QRect& label = verdict.mark.label;
            verdict.offLabel = !label.isEmpty() && !label.contains(verdict.mark.quietZone);
            verdict.outcome =
                readBack && !verdict.valueDiffers && !verdict.offLabel ? LabelOutcome::Passed : LabelOutcome::Failed;
        }
    }

private:
    // The band's scan rows as the printer puts them on paper: white, what the page draws
    // there, nothing beyond the printable area. Rows no line scans are left undrawn.
    void Draw(const PagePicture& page, const QRect& area, const std::vector<int>& rows) {
        if (area.isEmpty()) return;
        if (band_.width() < area.width() || band_.height() < area.height()) {
            // Grown to hold every band so far, unless that is more than one band may take.
            QSize size = band_.size().expandedTo(area.size());
            if (static_cast<long long>(size.width()) * size.height() > kMostBandPixels) size = area.size();
            band_ = QImage(size, QImage::Format_Grayscale8);
            if (band_.isNull()) throw std::bad_alloc();  // Qt gives a null image, not an exception
        }
        QRegion scanned;
        for (const int y : rows) {
            std::memset(band_.scanLine(y - area.top()), 0xFF, static_cast<std::size_t>(area.width()));
            scanned += QRect(area.left(), y, area.width(), 1);
        }
        PagePicture slice(page.MMWidth(), page.MMHeight());
        for (const PageOp& op : page.Ops())
            if (Reach(op).intersects(area)) slice.Record(op);
        const QRect printable = PrintableDots(page, dpi_);
        QPainter painter(&band_);
        painter.translate(-area.topLeft());
        painter.setClipRegion(scanned & printable);
        slice.Play(painter);
    }

    // The label's scan rows across its quiet zone, one after another, read as one image.
    std::vector<std::string> ReadZone(const QRect& zone, const QPoint& bandOrigin) {
        if (zone.isEmpty()) return {};
        const std::vector<int> rows = ScanRows(zone);
        const auto width = static_cast<std::size_t>(zone.width());
        pixels_.resize(width * rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            std::memcpy(pixels_.data() + i * width,
                        band_.constScanLine(rows[i] - bandOrigin.y()) + (zone.left() - bandOrigin.x()), width);
        return reader_.Read(pixels_.data(), zone.width(), static_cast<int>(rows.size()));
    }

    int dpi_;
    QImage band_;
    std::vector<std::uint8_t> pixels_;
    Code39Reader reader_;
};

}  // namespace

int Verification::Passed() const {
    return static_cast<int>(std::count_if(labels.begin(), labels.end(),
                                          [](const LabelVerdict& v) { return v.outcome == LabelOutcome::Passed; }));
}

int Verification::Failed() const {
    return static_cast<int>(std::count_if(labels.begin(), labels.end(),
                                          [](const LabelVerdict& v) { return v.outcome == LabelOutcome::Failed; }));
}

namespace {

// Pages made on demand that are held at once while a document is read back.
constexpr int kPagesAtOnce = 16;

// A cancelled reading reports no label as checked.
void ForgetReadings(Verification& result) {
    for (LabelVerdict& verdict : result.labels) {
        verdict.outcome = LabelOutcome::Unchecked;
        verdict.read.clear();
        verdict.valueDiffers = false;
        verdict.offLabel = false;
    }
}

// One run of pages' progress as the whole reading's: the labels still to come are
// reckoned from those of this run, for the pages left.
class PartProgress : public Progress {
public:
    PartProgress(Progress* whole, int before, int pagesLeft, int pagesNow)
        : whole_(whole), before_(before), pagesLeft_(pagesLeft), pagesNow_(pagesNow) {}
    bool Report(int read, int total) override {
        const long long expected = before_ + static_cast<long long>(total) * pagesLeft_ / pagesNow_;
        return whole_->Report(before_ + read, static_cast<int>(std::min<long long>(expected, INT_MAX)));
    }

private:
    Progress* whole_;
    int before_, pagesLeft_, pagesNow_;
};

}  // namespace

Verification VerifyPages(const std::vector<const PagePicture*>& pages, int dpi, Progress* progress) {
    Verification result;
    std::vector<Job> jobs;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::size_t first = result.labels.size();
        for (const LabelMark& mark : pages[p]->Marks())
            result.labels.push_back({static_cast<int>(p) + 1, mark, LabelOutcome::Unchecked, {}});
        for (Band& band : PlanBands(pages[p]->Marks()))
            jobs.push_back({pages[p], std::move(band), first});
    }
    const int total = result.Total();

    if (progress && !progress->Report(0, total)) {
        ForgetReadings(result);
        result.cancelled = true;
        return result;
    }
    std::atomic<std::size_t> next = 0;
    std::atomic<int> read = 0;
    ShapeTextOnce();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int workers = static_cast<int>(std::min<std::size_t>(cores, jobs.size()));
    ParallelTick report;
    if (progress) report = [&] { return progress->Report(read, total); };
    const bool cancel = !RunInParallel(workers, [&](int, std::stop_token stop) {
        Worker worker(dpi);
        for (std::size_t j; !stop.stop_requested() && (j = next++) < jobs.size();) {
            worker.Run(jobs[j], result.labels);
            read += static_cast<int>(jobs[j].band.marks.size());
        }
    }, report);
    result.cancelled = cancel;
    if (result.cancelled) ForgetReadings(result);
    return result;
}

Verification VerifyDocument(const PageDocument& document, Progress* progress) {
    const int count = static_cast<int>(document.FPages.size());
    const int dpi = document.Printer().dpi;
    if (!document.Source()) {
        std::vector<const PagePicture*> pages;
        for (const auto& page : document.FPages) pages.push_back(page.get());
        return VerifyPages(pages, dpi, progress);
    }
    // Pages made on demand are read a few at a time, so that only those are held. They
    // are made on a scratch document of this reading's own: the document's cache, whose
    // pages a window may be showing, is left alone. The labels still to come are
    // reckoned from those read so far until the last run.
    PageDocument scratch(document.Printer());
    Verification whole;
    for (int first = 1; first <= count && !whole.cancelled; first += kPagesAtOnce) {
        const int last = std::min(count, first + kPagesAtOnce - 1);
        std::vector<PagePicture> held;
        held.reserve(static_cast<std::size_t>(last - first + 1));
        for (int n = first; n <= last; ++n) held.push_back(document.Source()->Page(n, scratch));
        std::vector<const PagePicture*> pages;
        for (const PagePicture& page : held) pages.push_back(&page);
        const int before = whole.Total();
        PartProgress partProgress(progress, before, count - first + 1, last - first + 1);
        Verification part = VerifyPages(pages, dpi, progress ? &partProgress : nullptr);
        for (LabelVerdict& verdict : part.labels) {
            verdict.page += first - 1;
            whole.labels.push_back(std::move(verdict));
        }
        whole.cancelled = part.cancelled;
    }
    if (whole.cancelled) ForgetReadings(whole);  // the runs before the cancelled one
    return whole;
}
