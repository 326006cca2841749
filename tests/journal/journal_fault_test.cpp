// A journal that cannot be written refuses the job with the reason, and claims nothing as
// sent that was not: locks held too long, a full disk, read-only files and folders, a
// PostgreSQL server stopped or restarted.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "journal/journal_error.h"
#include "support/file_size_limit.h"
#include "support/required_referee.h"
#include "test_store.h"
#include "text/big5.h"

namespace {

// The message and kind every refused write carries.
template <typename F>
void ExpectWriteRefused(F&& write, const char* because) {
    try {
        write();
        ADD_FAILURE() << "written although " << because;
    } catch (const JournalError& e) {
        EXPECT_EQ(e.kind(), JournalError::Kind::Write) << because;
        EXPECT_EQ(e.message().rfind(Big5("無法寫入列印記錄 "), 0), 0u) << because << ": " << e.message();
    }
}

class JournalLockTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Postgres && !PostgresAvailable())
            return MissingReferee("a PostgreSQL server", "scripts/with-private-postgres.sh with the Debian package postgresql");
        store = std::make_unique<TestStore>(GetParam());
    }
    std::unique_ptr<TestStore> store;
};

TEST_P(JournalLockTest, ALockHeldTooLongRefusesTheJobInTime) {
    JournalOptions options;
    options.lockWait = std::chrono::milliseconds(300);
    auto journal = store->Open(options);
    const long long before = journal->Begin(SampleJob({"B1"}));
    {
        QSqlDatabase other = store->Raw("holder");
        if (GetParam() == StoreKind::Sqlite) {
            RawExec(other, "BEGIN EXCLUSIVE");
        } else {
            RawExec(other, "BEGIN");
            RawExec(other, "LOCK TABLE jobs, counters IN ACCESS EXCLUSIVE MODE");
        }
        QElapsedTimer waited;
        waited.start();
        ExpectWriteRefused([&] { journal->Begin(SampleJob({"B2"})); }, "another desk holds the lock");
        ExpectWriteRefused([&] { journal->TakeNumbers("LOT", 1); }, "another desk holds the lock");
        ExpectWriteRefused([&] { journal->Sent(before, "1"); }, "another desk holds the lock");
        EXPECT_GE(waited.elapsed(), 3 * 250);
        EXPECT_LT(waited.elapsed(), 30000);
        RawExec(other, "ROLLBACK");
        other.close();
    }
    QSqlDatabase::removeDatabase("holder");
    // Once the lock is let go the journal writes again, and kept nothing of the refused job.
    journal->Sent(before, "1");
    EXPECT_EQ(journal->TakeNumbers("LOT", 1).first, 1);
    const std::vector<JobSummary> history = journal->History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].outcome, JobOutcome::Sent);
}

INSTANTIATE_TEST_SUITE_P(Stores, JournalLockTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return StoreName(info.param); });

TEST(SqliteJournalFaultTest, AFullDiskRefusesTheJobAndKeepsNoPartOfIt) {
    TestStore store(StoreKind::Sqlite);
    auto journal = store.Open();
    journal->Sent(journal->Begin(SampleJob({"D1"})), "1");
    JobRecord big = SampleJob({});
    for (int i = 0; i < 20000; ++i) big.entries.push_back({"BIG-" + std::to_string(i), "a description of the label"});
    {
        std::uintmax_t largest = 0;
        for (const auto& file : std::filesystem::directory_iterator(store.folder().toStdString()))
            largest = std::max(largest, file.file_size());
        FileSizeLimit full(largest + 16 * 1024);
        ExpectWriteRefused([&] { journal->Begin(big); }, "the disk is full");
    }
    const std::vector<JobSummary> history = journal->History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].firstValue, "D1");
    EXPECT_TRUE(journal->PrintedBefore({"BIG-0"}).empty());
    // With room again the same journal records.
    EXPECT_EQ(journal->Job(journal->Begin(big)).summary.labels, 20000);
}

// Run as the user nobody when the tests run as root, for whom no file is read-only.
class ReadOnlyPlaceTest : public ::testing::Test {
protected:
    // journal_desk begin PATH as the folder's unprivileged owner: its exit code and output.
    std::pair<int, std::string> DeskBegins(const QString& path) {
        QProcess desk;
        if (geteuid() == 0)
            desk.start("runuser", {"-u", "nobody", "--", JOURNAL_DESK_BIN, "begin", path});
        else
            desk.start(JOURNAL_DESK_BIN, {"begin", path});
        EXPECT_TRUE(desk.waitForFinished(60000));
        return {desk.exitCode(), desk.readAllStandardOutput().toStdString() + desk.readAllStandardError().toStdString()};
    }
    // A folder of the unprivileged user's own.
    QString Folder(const char* name) {
        const QString folder = dir.path() + "/" + name;
        ::mkdir(folder.toLocal8Bit().constData(), 0700);
        if (geteuid() == 0) {
            EXPECT_EQ(::chown(folder.toLocal8Bit().constData(), 65534, 65534), 0);
        }
        return folder;
    }
    void SetUp() override { ::chmod(dir.path().toLocal8Bit().constData(), 0755); }
    QTemporaryDir dir;
};

TEST_F(ReadOnlyPlaceTest, AReadOnlyFileOrFolderRefusesTheJob) {
    struct Case {
        const char* why;
        bool recordFirst;                      // a job recorded before the place is made read-only
        std::function<void(const QString&)> makeReadOnly;  // given the folder
    };
    const auto chmodTo = [](const QString& path, mode_t mode) { ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), mode), 0); };
    const Case cases[] = {
        {"a read-only journal file", true, [&](const QString& f) { chmodTo(f + "/journal.sqlite", 0400); }},
        {"a read-only folder with no journal yet", false, [&](const QString& f) { chmodTo(f, 0500); }},
        {"a read-only folder holding the journal", true, [&](const QString& f) { chmodTo(f, 0500); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString folder = Folder(("place" + std::to_string(n++)).c_str());
        const QString path = folder + "/journal.sqlite";
        if (c.recordFirst) {
            const auto [code, output] = DeskBegins(path);
            ASSERT_EQ(code, 0) << output;
        }
        c.makeReadOnly(folder);
        const auto [code, output] = DeskBegins(path);
        EXPECT_EQ(code, 3) << output;
        EXPECT_EQ(output.rfind("0 " + Big5("無法寫入列印記錄 "), 0), 0u) << output;
        ::chmod(folder.toLocal8Bit().constData(), 0700);
        if (c.recordFirst) {
            Journal journal({JournalPlace::Kind::SqliteFile, path.toStdString()});
            EXPECT_EQ(journal.History().size(), 1u);
        }
    }
}

class PostgresFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PostgresAvailable() || !std::getenv("VARRICK_TEST_POSTGRES_CONTROL"))
            return MissingReferee("a PostgreSQL server", "scripts/with-private-postgres.sh with the Debian package postgresql");
        store = std::make_unique<TestStore>(StoreKind::Postgres);
    }
    void TearDown() override { Server("start"); }  // for the tests after, whatever happened
    static void Server(const char* action) {
        if (!std::getenv("VARRICK_TEST_POSTGRES_CONTROL")) return;
        QProcess control;
        control.start(std::getenv("VARRICK_TEST_POSTGRES_CONTROL"), {action});
        ASSERT_TRUE(control.waitForFinished(120000));
        // Starting one that runs already fails harmlessly.
        if (std::string(action) != "start") {
            ASSERT_EQ(control.exitCode(), 0) << control.readAllStandardError().toStdString();
        }
    }
    std::unique_ptr<TestStore> store;
};

TEST_F(PostgresFaultTest, AStoppedServerRefusesJobsUntilItIsBack) {
    JournalOptions options;
    options.connectWait = std::chrono::seconds(2);
    auto journal = store->Open(options);
    const long long first = journal->Begin(SampleJob({"S1"}));
    Server("stop");
    ExpectWriteRefused([&] { journal->Begin(SampleJob({"S2"})); }, "the server is stopped");
    ExpectWriteRefused([&] { journal->TakeNumbers("LOT", 1); }, "the server is stopped");
    ExpectWriteRefused([&] { store->Open(options); }, "the server is stopped");
    EXPECT_THROW(journal->History(), JournalError);
    Server("start");
    // The same journal connects anew.
    const long long second = journal->Begin(SampleJob({"S3"}));
    journal->Sent(second, "2");
    const std::vector<JobSummary> history = journal->History();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].id, first);
    EXPECT_EQ(history[1].outcome, JobOutcome::Sending);
    EXPECT_EQ(history[0].outcome, JobOutcome::Sent);
}

TEST_F(PostgresFaultTest, AServerRestartedDuringAJobClaimsNothingNotSent) {
    auto journal = store->Open();
    // Restarted between record and outcome: the outcome is recorded on a new connection.
    const long long restarted = journal->Begin(SampleJob({"R1"}));
    Server("restart");
    journal->Sent(restarted, "7");
    EXPECT_EQ(journal->Job(restarted).summary.outcome, JobOutcome::Sent);

    // Down when the outcome comes: the error says so and the job stays sending, never sent.
    const long long lost = journal->Begin(SampleJob({"R2"}));
    Server("stop");
    ExpectWriteRefused([&] { journal->Sent(lost, "8"); }, "the server went away");
    Server("start");
    const KeptJob kept = journal->Job(lost);
    EXPECT_EQ(kept.summary.outcome, JobOutcome::Sending);
    EXPECT_TRUE(kept.summary.printJobId.empty());
    EXPECT_TRUE(journal->PrintedBefore({"R2"}).empty());
    ASSERT_EQ(journal->PrintedBefore({"R1"}).size(), 1u);

    // A job begun after a restart is recorded on a new connection, once.
    Server("restart");
    const long long after = journal->Begin(SampleJob({"R3"}));
    EXPECT_EQ(journal->History({std::string("R3"), {}, {}}).size(), 1u);
    EXPECT_EQ(journal->Job(after).summary.outcome, JobOutcome::Sending);
}

}  // namespace
