// build/bin/bench_journal [LABELS] [PLACE]: fills a journal with LABELS labels (10,000,000 by
// default) in jobs of 100,000, then times what a desk asks of it: one value's jobs, the
// printed-before check of 100,000 values, and the recording of a job of 1,000,000 labels.
// PLACE is an SQLite file or a PostgreSQL connection string; by default a file in a
// temporary folder, removed after.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "journal/journal_error.h"

namespace {

constexpr long long kLabelsAJob = 100000;

std::string Value(long long n) {
    char text[32];
    std::snprintf(text, sizeof text, "LOT-%09lld", n);
    return text;
}

JobRecord JobOf(long long first, long long count) {
    JobRecord job;
    job.edition = "full-ascii";
    job.version = "bench";
    job.destination = "office";
    job.layout.dpi = 600;
    job.entries.reserve(static_cast<std::size_t>(count));
    for (long long n = first; n < first + count; ++n) job.entries.push_back({Value(n), "bench"});
    return job;
}

double Milliseconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// This process's CPU time, which a machine shared with other work leaves as it is.
double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long long labels = argc > 1 ? std::stoll(argv[1]) : 10000000;
    QTemporaryDir dir;
    const std::string placeText = argc > 2 ? argv[2] : (dir.path() + "/journal.sqlite").toStdString();
    try {
        Journal journal(JournalPlaceFromText(placeText));
        QElapsedTimer timer;
        timer.start();
        for (long long first = 0; first < labels; first += kLabelsAJob) {
            const long long id = journal.Begin(JobOf(first, std::min(kLabelsAJob, labels - first)));
            journal.Sent(id, std::to_string(id));
        }
        std::printf("filled %lld labels in %.1f s\n", labels, Milliseconds(timer) / 1000);

        // One value's jobs, at several places in the journal; the slowest counts.
        double slowest = 0;
        for (long long n : {0LL, labels / 3, labels / 2, labels - 1, labels + 5}) {
            timer.restart();
            const auto jobs = journal.History({Value(n), {}, {}});
            slowest = std::max(slowest, Milliseconds(timer));
            if (jobs.size() != (n < labels ? 1u : 0u)) std::printf("wrong history for %s\n", Value(n).c_str());
        }
        std::printf("one value's jobs: slowest of 5 lookups %.2f ms\n", slowest);

        // 100,000 values, half of them printed.
        std::vector<std::string> asked;
        for (long long i = 0; i < 100000; ++i) asked.push_back(Value(i % 2 ? labels + i : (i * 97) % labels));
        timer.restart();
        double cpu = CpuMilliseconds();
        const auto printed = journal.PrintedBefore(asked);
        std::printf("printed before, 100,000 values: %.1f ms, %.1f ms of CPU (%zu printed)\n", Milliseconds(timer),
                    CpuMilliseconds() - cpu, printed.size());

        const JobRecord big = JobOf(labels, 1000000);
        timer.restart();
        cpu = CpuMilliseconds();
        const long long id = journal.Begin(big);
        std::printf("recording a job of 1,000,000 labels: %.1f ms, %.1f ms of CPU\n", Milliseconds(timer),
                    CpuMilliseconds() - cpu);
        journal.Cancelled(id);
    } catch (const JournalError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
