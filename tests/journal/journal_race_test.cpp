// Desks at once: processes of their own taking numbers of one counter, and a desk killed in
// the middle of a job.
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <signal.h>

#include <map>

#include "support/required_referee.h"
#include "test_store.h"

namespace {

constexpr int kDesks = 8;
constexpr int kTakesADesk = 40;
constexpr int kNumbersATake = 5;  // 200 numbers a desk

class JournalRaceTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Postgres && !PostgresAvailable())
            return MissingReferee("a PostgreSQL server", "scripts/with-private-postgres.sh with the Debian package postgresql");
        store = std::make_unique<TestStore>(GetParam());
        store->Open();  // the tables exist before the desks start
    }
    std::unique_ptr<TestStore> store;
};

TEST_P(JournalRaceTest, DesksAtOnceNeverGetTheSameNumber) {
    const QString go = store->folder() + "/go";
    std::vector<std::unique_ptr<QProcess>> desks;
    for (int i = 0; i < kDesks; ++i) {
        auto desk = std::make_unique<QProcess>();
        desk->start(JOURNAL_DESK_BIN, {"take", QString::fromStdString(store->place().text), "LOT",
                                       QString::number(kTakesADesk), QString::number(kNumbersATake), go});
        ASSERT_TRUE(desk->waitForStarted());
        desks.push_back(std::move(desk));
    }
    QFile(go).open(QIODevice::WriteOnly);  // all start taking at once

    std::map<long long, int> takenBy;  // number -> desk
    for (int i = 0; i < kDesks; ++i) {
        QProcess& desk = *desks[i];
        ASSERT_TRUE(desk.waitForFinished(300000));
        ASSERT_EQ(desk.exitCode(), 0) << desk.readAllStandardOutput().toStdString() << desk.readAllStandardError().toStdString();
        const QList<QByteArray> lines = desk.readAllStandardOutput().split('\n');
        int takes = 0;
        for (const QByteArray& line : lines) {
            if (line.isEmpty()) continue;
            const QList<QByteArray> fields = line.split(' ');
            ASSERT_EQ(fields.size(), 2);
            ++takes;
            for (long long n = fields[0].toLongLong(); n < fields[0].toLongLong() + fields[1].toLongLong(); ++n) {
                const auto [at, fresh] = takenBy.emplace(n, i);
                EXPECT_TRUE(fresh) << "number " << n << " went to desks " << at->second << " and " << i;
            }
        }
        EXPECT_EQ(takes, kTakesADesk);
    }
    // No gap and no number twice: exactly 1 to 1600.
    ASSERT_EQ(takenBy.size(), static_cast<std::size_t>(kDesks * kTakesADesk * kNumbersATake));
    EXPECT_EQ(takenBy.begin()->first, 1);
    EXPECT_EQ(takenBy.rbegin()->first, kDesks * kTakesADesk * kNumbersATake);

    auto journal = store->Open();
    ASSERT_EQ(journal->Counters().size(), 1u);
    EXPECT_EQ(journal->Counters()[0].next, kDesks * kTakesADesk * kNumbersATake + 1);
    const std::vector<NumberTake> takes = journal->Takes("LOT");
    EXPECT_EQ(takes.size(), static_cast<std::size_t>(kDesks * kTakesADesk));
    for (const NumberTake& take : takes) EXPECT_EQ(take.state, NumberTake::State::Issued) << take.range.first;
    // Every desk's job is in the one history, and its values were printed.
    EXPECT_EQ(journal->History().size(), static_cast<std::size_t>(kDesks * kTakesADesk));
    EXPECT_EQ(journal->PrintedBefore({"LOT-1", "LOT-1600", "LOT-1601"}).size(), 2u);
}

TEST_P(JournalRaceTest, ADeskKilledMidJobLeavesItsJobUnknownAndItsNumbersVoid) {
    auto journal = store->Open();
    const NumberRange before = journal->TakeNumbers("LOT", 3);

    QProcess desk;
    desk.start(JOURNAL_DESK_BIN, {"die", QString::fromStdString(store->place().text), "LOT", "10"});
    ASSERT_TRUE(desk.waitForStarted());
    QByteArray said;
    while (!said.contains('\n') && desk.waitForReadyRead(60000)) said += desk.readAllStandardOutput();
    ASSERT_TRUE(said.startsWith("begun ")) << said.toStdString() << desk.readAllStandardError().toStdString();
    const long long job = said.mid(6).trimmed().toLongLong();

    // While the desk lives, its job is sending and its numbers pending.
    EXPECT_EQ(journal->Job(job).summary.outcome, JobOutcome::Sending);
    EXPECT_EQ(journal->Takes("LOT").back().state, NumberTake::State::Pending);

    ::kill(static_cast<pid_t>(desk.processId()), SIGKILL);
    ASSERT_TRUE(desk.waitForFinished(60000));

    EXPECT_EQ(journal->Job(job).summary.outcome, JobOutcome::Unknown);
    const std::vector<NumberTake> takes = journal->Takes("LOT");
    ASSERT_EQ(takes.size(), 2u);
    EXPECT_EQ(takes[1].range.first, before.first + 3);
    EXPECT_EQ(takes[1].job, job);
    EXPECT_EQ(takes[1].state, NumberTake::State::Void);
    // Never sent: not printed before, and its numbers are not handed out again.
    EXPECT_TRUE(journal->PrintedBefore({"LOT-4"}).empty());
    EXPECT_EQ(journal->TakeNumbers("LOT", 1).first, 14);
}

INSTANTIATE_TEST_SUITE_P(Stores, JournalRaceTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return StoreName(info.param); });

}  // namespace
