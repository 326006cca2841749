// The journal on both stores: what a job keeps, its outcomes, the history, printed before,
// values that only exact comparison finds, and a journal of an older schema.
#include <gtest/gtest.h>
#include <QSqlQuery>

#include <thread>

#include "journal/journal_error.h"
#include "journal/process_identity.h"
#include "support/required_referee.h"
#include "test_store.h"
#include "text/big5.h"

namespace {

class JournalStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Postgres && !PostgresAvailable())
            return MissingReferee("a PostgreSQL server", "scripts/with-private-postgres.sh with the Debian package postgresql");
        store = std::make_unique<TestStore>(GetParam());
        journal = store->Open();
    }
    std::unique_ptr<TestStore> store;
    std::unique_ptr<Journal> journal;
};

template <typename F>
JournalError::Kind KindOf(F&& f) {
    try {
        f();
    } catch (const JournalError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no JournalError";
    return JournalError::Kind::BadPlace;
}

TEST_P(JournalStoreTest, KeepsAJobAsRecordedAndEachOutcomeOnce) {
    JobRecord job = SampleJob({"A1", Big5("中文"), "C3"}, Big5("辦公室"));
    job.layout = {true, "Avery 5160", 3, 2, 1.25, -0.5, 0.3302, 15.875, 203, true, true, "zpl"};
    job.run = SerialRunRecord{"LOT-####", 7, 3, 3, "describe"};
    job.verified = false;
    job.verification = Big5("條碼內容「A」與資料「A中」不符");
    job.toFile = true;
    const long long id = journal->Begin(job);

    KeptJob kept = journal->Job(id);
    EXPECT_EQ(kept.record.layout, job.layout);
    EXPECT_EQ(kept.record.entries, job.entries);
    EXPECT_EQ(kept.record.run, job.run);
    EXPECT_EQ(kept.record.verified, job.verified);
    EXPECT_EQ(kept.record.verification, job.verification);
    EXPECT_EQ(kept.record.destination, job.destination);
    EXPECT_EQ(kept.record.edition, "full-ascii");
    EXPECT_TRUE(kept.record.toFile);
    EXPECT_EQ(kept.summary.outcome, JobOutcome::Sending);
    EXPECT_EQ(kept.summary.labels, 3);
    EXPECT_EQ(kept.summary.firstValue, "A1");
    EXPECT_EQ(kept.summary.lastValue, "C3");
    EXPECT_FALSE(kept.summary.user.empty());
    EXPECT_LE(std::abs(kept.summary.startedUtc.secsTo(QDateTime::currentDateTimeUtc())), 60);
    // The local time is the same moment as the UTC one.
    EXPECT_EQ(QDateTime::fromString(QString::fromStdString(kept.summary.startedLocal), Qt::ISODate).toSecsSinceEpoch(),
              kept.summary.startedUtc.toSecsSinceEpoch());

    journal->Sent(id, "office-42");
    EXPECT_EQ(journal->Job(id).summary.outcome, JobOutcome::Sent);
    EXPECT_EQ(journal->Job(id).summary.printJobId, "office-42");
    // An outcome is recorded once: a job sent cannot be failed or cancelled after.
    EXPECT_EQ(KindOf([&] { journal->Failed(id, "late"); }), JournalError::Kind::NotSending);
    EXPECT_EQ(KindOf([&] { journal->Cancelled(id); }), JournalError::Kind::NotSending);
    EXPECT_EQ(journal->Job(id).summary.outcome, JobOutcome::Sent);
    EXPECT_EQ(KindOf([&] { journal->Sent(id + 100, "x"); }), JournalError::Kind::NoSuchJob);
    EXPECT_EQ(KindOf([&] { journal->Job(id + 100); }), JournalError::Kind::NoSuchJob);

    const long long failed = journal->Begin(SampleJob({"F1"}));
    journal->Failed(failed, Big5("列印工作失敗 office"));
    const long long cancelled = journal->Begin(SampleJob({"K1"}));
    journal->Cancelled(cancelled);
    EXPECT_EQ(journal->Job(failed).summary.outcome, JobOutcome::Failed);
    EXPECT_EQ(journal->Job(failed).summary.reason, Big5("列印工作失敗 office"));
    EXPECT_EQ(journal->Job(cancelled).summary.outcome, JobOutcome::Cancelled);

    // Void keeps the outcome beside it, and its first reason.
    journal->Void(id, Big5("標籤損毀"));
    journal->Void(id, "again");
    const JobSummary voided = journal->Job(id).summary;
    EXPECT_TRUE(voided.isVoid);
    EXPECT_EQ(voided.voidReason, Big5("標籤損毀"));
    EXPECT_EQ(voided.outcome, JobOutcome::Sent);
    EXPECT_EQ(KindOf([&] { journal->Void(id + 100, "x"); }), JournalError::Kind::NoSuchJob);
}

TEST_P(JournalStoreTest, GivesAJobsLabelsByRange) {
    const long long id = journal->Begin(SampleJob({"L1", "L2", "L3", "L4", "L5"}));
    const auto values = [&](std::optional<std::pair<long long, long long>> range) {
        std::vector<std::string> out;
        for (const JobEntry& e : journal->Job(id, range).record.entries) out.push_back(e.value);
        return out;
    };
    EXPECT_EQ(values({}), (std::vector<std::string>{"L1", "L2", "L3", "L4", "L5"}));
    EXPECT_EQ(values(std::pair{2LL, 4LL}), (std::vector<std::string>{"L2", "L3", "L4"}));
    EXPECT_EQ(values(std::pair{5LL, 9LL}), (std::vector<std::string>{"L5"}));
    EXPECT_EQ(journal->Job(id, std::pair{2LL, 2LL}).record.entries, (std::vector<JobEntry>{{"L2", "desc L2"}}));
}

TEST_P(JournalStoreTest, HistoryIsNewestFirstAndFiltersByValueDateAndDestination) {
    const long long first = journal->Begin(SampleJob({"H1", "H2"}, "office"));
    journal->Sent(first, "1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const QDateTime between = QDateTime::currentDateTimeUtc();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long long second = journal->Begin(SampleJob({"H2", "H3"}, "labels.pdf"));
    const long long third = journal->Begin(SampleJob({"H4"}, "office"));
    journal->Failed(third, "jam");

    const auto ids = [&](const HistoryFilter& filter) {
        std::vector<long long> out;
        for (const JobSummary& s : journal->History(filter)) out.push_back(s.id);
        return out;
    };
    struct Case {
        const char* why;
        HistoryFilter filter;
        std::vector<long long> expected;
    };
    const Case cases[] = {
        {"all, newest first", {}, {third, second, first}},
        {"a value in two jobs", {std::string("H2"), {}, {}}, {second, first}},
        {"a value in one", {std::string("H4"), {}, {}}, {third}},
        {"a value's prefix finds nothing", {std::string("H"), {}, {}}, {}},
        {"since a moment", {{}, between, {}}, {third, second}},
        {"a destination", {{}, {}, std::string("office")}, {third, first}},
        {"value and destination", {std::string("H2"), {}, std::string("office")}, {first}},
        {"value and since", {std::string("H1"), between, {}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ids(c.filter), c.expected) << c.why;

    const std::vector<JobSummary> all = journal->History();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].outcome, JobOutcome::Failed);
    EXPECT_EQ(all[0].reason, "jam");
    EXPECT_EQ(all[1].outcome, JobOutcome::Sending);  // its sender, this process, lives
    EXPECT_EQ(all[1].firstValue, "H2");
    EXPECT_EQ(all[1].lastValue, "H3");
    EXPECT_EQ(all[2].outcome, JobOutcome::Sent);
}

TEST_P(JournalStoreTest, PrintedBeforeNamesOnlySentJobsNotVoidWithTheLatestPrinting) {
    const long long old = journal->Begin(SampleJob({"P1", "P2"}));
    journal->Sent(old, "1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long long latest = journal->Begin(SampleJob({"P2"}));
    journal->Sent(latest, "2");
    const long long failed = journal->Begin(SampleJob({"P3"}));
    journal->Failed(failed, "jam");
    journal->Cancelled(journal->Begin(SampleJob({"P4"})));
    journal->Begin(SampleJob({"P5"}));  // still sending
    const long long voided = journal->Begin(SampleJob({"P6"}));
    journal->Sent(voided, "3");
    journal->Void(voided, "destroyed");

    const std::vector<PrintedValue> printed = journal->PrintedBefore({"P6", "P5", "P2", "P4", "P3", "P1", "P2", "P9"});
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].value, "P2");  // in the order asked, once
    EXPECT_EQ(printed[0].job, latest);
    EXPECT_EQ(printed[1].value, "P1");
    EXPECT_EQ(printed[1].job, old);
    EXPECT_FALSE(printed[1].host.empty());
    EXPECT_TRUE(journal->PrintedBefore({}).empty());
}

TEST_P(JournalStoreTest, PrintedBeforeChecksMoreValuesThanOneStatementTakes) {
    JobRecord job = SampleJob({});
    std::vector<std::string> asked;
    for (int i = 0; i < 1203; ++i) {
        const std::string value = std::string("N").append(std::to_string(i));
        if (i % 3 == 0) job.entries.push_back({value, ""});
        asked.push_back(value);
    }
    journal->Sent(journal->Begin(job), "1");
    const std::vector<PrintedValue> printed = journal->PrintedBefore(asked);
    ASSERT_EQ(printed.size(), 401u);
    EXPECT_EQ(printed.front().value, "N0");
    EXPECT_EQ(printed.back().value, "N1200");
}

// Each value is kept and found byte for byte; its lookalike differs only where a LIKE
// pattern, a lost escape or a text conversion would let it match.
TEST_P(JournalStoreTest, FindsValuesExactly) {
    struct Case {
        std::string value;
        std::string lookalike;
        const char* why;
    };
    const Case cases[] = {
        {"A%", "AB", "percent is a LIKE wildcard"},
        {"%", "", "percent alone"},
        {"A_C", "ABC", "underscore matches any one character in LIKE"},
        {"O'Brien", "O''Brien", "a quote doubled by an escape"},
        {"Say \"hi\"", "Say hi", "double quotes"},
        {"C:\\path", "C:path", "a backslash lost by an escape"},
        {"\\\\", "\\", "two backslashes, one left by an unescape"},
        {Big5("許功蓋"), "\xB3\\\xA5\\\xBB\\", "Big5 whose second bytes are backslashes"},
        {Big5("中文"), Big5("中"), "Big5 prefix"},
        {"\xA4\xA4\xFF", "\xA4\xA4", "bytes that are no text"},
        {"a b", "a  b", "spaces"},
        {"ABC", "abc", "case"},
    };
    JobRecord job = SampleJob({});
    for (const Case& c : cases) job.entries.push_back({c.value, c.value + "!"});
    const long long id = journal->Begin(job);
    journal->Sent(id, "1");
    const KeptJob kept = journal->Job(id);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(i) + ": " + c.why);
        EXPECT_EQ(kept.record.entries[i].value, c.value);
        EXPECT_EQ(kept.record.entries[i].description, c.value + "!");
        EXPECT_EQ(journal->History({c.value, {}, {}}).size(), 1u);
        const auto printed = journal->PrintedBefore({c.value});
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0].value, c.value);
        const bool lookalikeKept = std::any_of(std::begin(cases), std::end(cases),
                                               [&](const Case& other) { return other.value == c.lookalike; });
        if (!lookalikeKept) {
            EXPECT_TRUE(journal->History({c.lookalike, {}, {}}).empty());
            EXPECT_TRUE(journal->PrintedBefore({c.lookalike}).empty());
        }
    }
}

TEST_P(JournalStoreTest, TwoDesksShareCountersAndNumbersOfFailedJobsAreVoid) {
    std::unique_ptr<Journal> otherDesk = store->Open();
    const NumberRange a = journal->TakeNumbers("LOT", 100);
    const NumberRange b = otherDesk->TakeNumbers("LOT", 5);
    const NumberRange c = journal->TakeNumbers(Big5("批號"), 2);
    const NumberRange d = otherDesk->TakeNumbers("LOT", 10);
    EXPECT_EQ(a.first, 1);
    EXPECT_EQ(b.first, 101);
    EXPECT_EQ(c.first, 1);
    EXPECT_EQ(d.first, 106);

    const std::vector<CounterState> counters = journal->Counters();
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[0].name, "LOT");
    EXPECT_EQ(counters[0].next, 116);
    EXPECT_EQ(counters[1].name, Big5("批號"));
    EXPECT_EQ(counters[1].next, 3);

    JobRecord sent = SampleJob({"LOT-0001"});
    sent.numbersTake = a.take;
    journal->Sent(journal->Begin(sent), "1");
    JobRecord failed = SampleJob({"LOT-0101"});
    failed.numbersTake = b.take;
    otherDesk->Failed(otherDesk->Begin(failed), "jam");
    JobRecord pending = SampleJob({"LOT-0106"});
    pending.numbersTake = d.take;
    otherDesk->Begin(pending);
    // One taking's numbers belong to one job.
    EXPECT_EQ(KindOf([&] { journal->Begin(sent); }), JournalError::Kind::Write);

    const std::vector<NumberTake> takes = journal->Takes("LOT");
    ASSERT_EQ(takes.size(), 3u);
    EXPECT_EQ(takes[0].state, NumberTake::State::Issued);
    EXPECT_EQ(takes[1].state, NumberTake::State::Void);
    EXPECT_EQ(takes[1].range.first, 101);
    EXPECT_EQ(takes[2].state, NumberTake::State::Pending);
    // Void numbers are never taken again.
    EXPECT_EQ(journal->TakeNumbers("LOT", 1).first, 116);
    EXPECT_EQ(KindOf([&] { journal->TakeNumbers("LOT", 0); }), JournalError::Kind::Write);
}

TEST_P(JournalStoreTest, BringsAnOlderJournalUpToDate) {
    journal.reset();
    TestStore older(GetParam());
    {
        QSqlDatabase db = older.Raw("older");
        MigrateJournal(db, older.dialect(), 1);
        // A job of the older program, sent, and one it left sending.
        for (const char* state : {"sent", "sending"}) {
            RawExec(db,
                    "INSERT INTO jobs (started_utc, started_local, user_name, host, pid, edition, version, to_file,"
                    " destination, stock, stock_product, start_label, copies, offset_x_mm, offset_y_mm, narrow_width_mm,"
                    " height_mm, dpi, whole_dots, check_character, language, label_count, first_value, last_value,"
                    " verification, state) VALUES ('2026-12-10T06:03:00.000Z', '2026-12-10T14:03:00+08:00', 'ann',"
                    " ?, 1, 'basic', '0.0.9', 0, ?, 0, ?, 1, 1, 0, 0, 0.254, 10, 300, 0, 0, 'pdf', 1, ?, ?, ?, ?)",
                    {QString::fromStdString(ThisProcess().host), QByteArray("office"), QByteArray(""), QByteArray("OLD-1"),
                     QByteArray("OLD-1"), QByteArray(""), QString(state)});
        }
        RawExec(db, "INSERT INTO entries (job_id, position, value, description) VALUES (1, 1, ?, ?)",
                {QByteArray("OLD-1"), QByteArray("")});
        RawExec(db, "INSERT INTO counters (name, next_number) VALUES (?, 41)", {QByteArray("LOT")});
        EXPECT_EQ(JournalSchemaVersion(db), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase("older");

    Journal upgraded(older.place());
    EXPECT_EQ(upgraded.schemaVersion(), LatestSchemaVersion());
    const std::vector<JobSummary> history = upgraded.History();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].outcome, JobOutcome::Sent);
    // Its sender unknown, a job left sending is never taken for sent.
    EXPECT_EQ(history[0].outcome, JobOutcome::Unknown);
    ASSERT_EQ(upgraded.PrintedBefore({"OLD-1"}).size(), 1u);
    EXPECT_EQ(upgraded.TakeNumbers("LOT", 2).first, 41);
    // Opening again changes nothing.
    Journal again(older.place());
    EXPECT_EQ(again.schemaVersion(), LatestSchemaVersion());
    EXPECT_EQ(again.History().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Stores, JournalStoreTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return StoreName(info.param); });

}  // namespace
