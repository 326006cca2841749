// A desk's process for the journal's tests: takes numbers, records and sends jobs, or dies
// in the middle of one, as told on its command line.
//   journal_desk take PLACE COUNTER TAKES SIZE GOFILE  waits for GOFILE, then TAKES times takes
//                                                     SIZE numbers, records them as a job and
//                                                     marks it sent; prints "FIRST COUNT" a take
//   journal_desk die PLACE COUNTER SIZE               takes, records, prints "begun JOB", waits
//   journal_desk begin PLACE                          records one job; prints its number
// A JournalError exits 3 after printing its kind and message.
#include <QCoreApplication>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "journal/journal.h"
#include "journal/journal_error.h"

namespace {

JobRecord NumberedJob(const NumberRange& range) {
    JobRecord job;
    job.edition = "full-ascii";
    job.version = "0.1.0";
    job.destination = "desk";
    job.numbersTake = range.take;
    for (long long n = range.first; n < range.first + range.count; ++n)
        job.entries.push_back({range.counter + "-" + std::to_string(n), ""});
    job.run = SerialRunRecord{range.counter + "-####", range.first, 1, range.count, ""};
    return job;
}

int Run(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: journal_desk take|die|begin PLACE ...\n");
        return 2;
    }
    const std::string mode = argv[1];
    JournalOptions options;
    options.lockWait = std::chrono::seconds(60);
    Journal journal(JournalPlaceFromText(argv[2]), options);
    if (mode == "take" && argc == 7) {
        while (!std::filesystem::exists(argv[6])) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (int i = 0; i < std::stoi(argv[4]); ++i) {
            const NumberRange range = journal.TakeNumbers(argv[3], std::stoll(argv[5]));
            const long long job = journal.Begin(NumberedJob(range));
            journal.Sent(job, "desk-" + std::to_string(job));
            std::printf("%lld %lld\n", range.first, range.count);
        }
        return 0;
    }
    if (mode == "die" && argc == 5) {
        const NumberRange range = journal.TakeNumbers(argv[3], std::stoll(argv[4]));
        std::printf("begun %lld\n", journal.Begin(NumberedJob(range)));
        std::fflush(stdout);
        for (;;) pause();
    }
    if (mode == "begin" && argc == 3) {
        JobRecord job;
        job.destination = "desk";
        job.entries.push_back({"DESK-1", ""});
        std::printf("%lld\n", journal.Begin(job));
        return 0;
    }
    std::fprintf(stderr, "usage: journal_desk take|die|begin PLACE ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return Run(argc, argv);
    } catch (const JournalError& error) {
        std::printf("%d %s\n", static_cast<int>(error.kind()), error.message().c_str());
        return 3;
    }
}
