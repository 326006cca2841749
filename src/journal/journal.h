#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "journal/job_record.h"
#include "journal/journal_options.h"
#include "journal/journal_place.h"

struct JournalConnection;

// The label room's memory. Every job is recorded before it is handed on and updated after;
// nothing is ever deleted. Opening creates the file or the tables as needed and brings
// them up to date. Every failure is a JournalError: Kind::Write ("無法寫入列印記錄 …") for
// anything that would leave a job unrecorded, Kind::Read for the rest.
// One object a thread; several processes and desks may share one place.
class Journal {
public:
    explicit Journal(JournalPlace place, JournalOptions options = {});
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    const JournalPlace& place() const;
    int schemaVersion();

    // A job about to be handed on, in state sending, with this process as its sender; its number.
    long long Begin(const JobRecord& job);
    // Its outcome, once: a job no longer sending is refused (Kind::NotSending).
    void Sent(long long job, const std::string& printJobId);
    void Failed(long long job, const std::string& big5Reason);
    void Cancelled(long long job);
    // Marks a job void, whatever its outcome; the first reason stays.
    void Void(long long job, const std::string& big5Reason);

    // The next `count` numbers of the counter (created at 1), in one transaction: no other
    // taker, here or at another desk, ever gets any of them.
    NumberRange TakeNumbers(const std::string& counter, long long count);
    std::vector<CounterState> Counters();
    std::vector<NumberTake> Takes(const std::string& counter);

    // Of these values, those held as sent by a job not void, each with its latest printing,
    // in the order given, each once.
    std::vector<PrintedValue> PrintedBefore(const std::vector<std::string>& values);
    // Jobs newest first.
    std::vector<JobSummary> History(const HistoryFilter& filter = {});
    // One job in full; `labels` (FIRST, LAST, from 1) keeps only those of its labels.
    KeptJob Job(long long job, std::optional<std::pair<long long, long long>> labels = {});

private:
    void Finish(long long job, const char* state, const std::string& printJobId, const std::string& reason);
    std::unique_ptr<JournalConnection> connection_;
};
