#pragma once
#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

// What the journal keeps of a job. Values, descriptions, formats, paths and reasons are
// Big5 bytes, kept and compared byte for byte.

struct JobLayout {
    bool stock = false;         // a label stock product, else the grid
    std::string stockProduct;   // "BRAND PART" when stock
    int start = 1;              // first label on the first sheet
    int copies = 1;
    double offsetXMm = 0;
    double offsetYMm = 0;
    double narrowWidthMm = 0;
    double heightMm = 0;
    int dpi = 0;
    bool wholeDots = false;
    bool checkCharacter = false;
    std::string language;       // "pdf", "zpl", ...
    bool operator==(const JobLayout&) const = default;
};

struct JobEntry {
    std::string value;
    std::string description;
    bool operator==(const JobEntry&) const = default;
};

// A numbered run as it was asked for; its labels are kept one by one as well.
struct SerialRunRecord {
    std::string format;     // "LOT-####"
    long long from = 1;
    long long step = 1;
    long long count = 0;
    std::string describe;
    bool operator==(const SerialRunRecord&) const = default;
};

// Numbers of a counter handed to one taker in one transaction.
struct NumberRange {
    long long take = 0;     // the journal's number for this taking
    std::string counter;
    long long first = 0;
    long long count = 0;
};

struct JobRecord {
    std::string edition;          // "full-ascii" or "basic"
    std::string version;
    bool toFile = false;          // a PDF or printer-language file, else a print queue
    std::string destination;      // queue name or file path
    JobLayout layout;
    std::vector<JobEntry> entries;
    std::optional<SerialRunRecord> run;
    std::optional<bool> verified; // unset: not verified
    std::string verification;     // what the verification said
    std::optional<long long> reprintOf;
    std::optional<long long> numbersTake;  // NumberRange::take whose numbers the job prints
};

// What became of a job. Unknown: its program died while sending, so nobody can say.
enum class JobOutcome { Sending, Sent, Failed, Cancelled, Unknown };

// One row of the history.
struct JobSummary {
    long long id = 0;
    QDateTime startedUtc;
    std::string startedLocal;     // as the printing desk's clock showed it
    std::string user;
    std::string host;
    bool toFile = false;
    std::string destination;
    long long labels = 0;
    std::string firstValue;
    std::string lastValue;
    std::optional<bool> verified;
    JobOutcome outcome = JobOutcome::Sending;
    std::string printJobId;
    std::string reason;           // of a failure
    bool isVoid = false;
    std::string voidReason;
    std::optional<long long> reprintOf;
};

// A kept job in full, as a reprint needs it.
struct KeptJob {
    JobSummary summary;
    JobRecord record;
};

struct HistoryFilter {
    std::optional<std::string> value;        // exact, Big5
    std::optional<QDateTime> since;          // jobs started at or after
    std::optional<std::string> destination;  // exact
};

// A value the journal holds as sent, and its latest printing.
struct PrintedValue {
    std::string value;
    long long job = 0;
    QDateTime whenUtc;
    std::string host;
};

struct CounterState {
    std::string name;
    long long next = 0;
};

// A taking of numbers and what became of them: issued (its job was sent), pending (its job is
// still being sent) or void (anything else: never again issued either way).
struct NumberTake {
    NumberRange range;
    std::optional<long long> job;
    enum class State { Issued, Pending, Void } state = State::Void;
};
