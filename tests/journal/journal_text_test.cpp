// Where a journal is kept, what a setting may keep of it, and the journal's texts.
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "journal/history_text.h"
#include "journal/journal.h"
#include "journal/journal_error.h"
#include "journal/printed_before_text.h"
#include "test_store.h"
#include "text/big5.h"

namespace {

TEST(JournalPlaceTest, TellsFilesFromDatabases) {
    struct Case {
        const char* text;
        JournalPlace::Kind kind;
    };
    const Case cases[] = {
        {"postgresql://desk@server/labels", JournalPlace::Kind::Postgres},
        {"postgres:///labels?host=/run/pg", JournalPlace::Kind::Postgres},
        {"host=server dbname=labels", JournalPlace::Kind::Postgres},
        {"/home/ann/journal.sqlite", JournalPlace::Kind::SqliteFile},
        {"journal.sqlite", JournalPlace::Kind::SqliteFile},
    };
    for (const Case& c : cases) EXPECT_EQ(JournalPlaceFromText(c.text).kind, c.kind) << c.text;
}

TEST(JournalPlaceTest, DefaultFileIsInTheUsersDataFolder) {
    const std::string savedData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const bool hadData = std::getenv("XDG_DATA_HOME") != nullptr;
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/ann", 1);
    setenv("XDG_DATA_HOME", "/data/ann", 1);
    EXPECT_EQ(DefaultJournalFile(), "/data/ann/varrick/journal.sqlite");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DefaultJournalFile(), "/home/ann/.local/share/varrick/journal.sqlite");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultJournalFile(), "/home/ann/.local/share/varrick/journal.sqlite");
    setenv("HOME", savedHome.c_str(), 1);
    if (hadData) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}

TEST(JournalPlaceTest, ASettingNeverKeepsAPassword) {
    const char* withPassword[] = {
        "postgresql://desk:secret@server/labels",
        "postgresql://desk@server/labels?password=secret",
        "host=server dbname=labels password=secret",
        "host=server password='sec ret' dbname=labels",
    };
    for (const char* text : withPassword) {
        SCOPED_TRACE(text);
        try {
            KeepableConnection(text);
            ADD_FAILURE() << "kept";
        } catch (const JournalError& e) {
            EXPECT_EQ(e.kind(), JournalError::Kind::PasswordInText);
            EXPECT_EQ(e.message().find("secret"), std::string::npos);
            EXPECT_EQ(e.message().find("sec ret"), std::string::npos);
        }
        // Nor does any message that names the place.
        const std::string name = JournalPlaceName(JournalPlaceFromText(text));
        EXPECT_EQ(name.find("secret"), std::string::npos) << name;
        EXPECT_EQ(name.find("sec ret"), std::string::npos) << name;
        EXPECT_NE(name.find("server"), std::string::npos) << name;
    }
    const char* without[] = {"postgresql://desk@server/labels", "postgresql:///labels?host=/tmp/pg&sslmode=disable",
                             "service=labels passfile=/home/ann/.pgpass"};
    for (const char* text : without) EXPECT_EQ(KeepableConnection(text), text);
    try {
        KeepableConnection("postgresql://[broken");
        ADD_FAILURE() << "read";
    } catch (const JournalError& e) {
        EXPECT_EQ(e.kind(), JournalError::Kind::BadPlace);
    }
}

TEST(JournalPlaceTest, ConnectionStringIsReadAsLibpqReadsIt) {
    const ConnectionParts parts =
        ReadConnection("postgresql://desk%20one@db.example:5433/labels?sslmode=require&application_name=varrick");
    EXPECT_EQ(parts.user, "desk one");
    EXPECT_EQ(parts.host, "db.example");
    EXPECT_EQ(parts.port, "5433");
    EXPECT_EQ(parts.database, "labels");
    EXPECT_TRUE(parts.password.empty());
    // The rest in libpq's own order of its keywords.
    EXPECT_EQ(parts.options, (std::vector<std::pair<std::string, std::string>>{{"application_name", "varrick"},
                                                                                 {"sslmode", "require"}}));
}

TEST(JournalFileTest, IsCreatedPrivateToTheUserInWalMode) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/data/varrick/journal.sqlite").toStdString();
    {
        Journal journal({JournalPlace::Kind::SqliteFile, path});
        journal.Begin(SampleJob({"W1"}));
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat((path + "-wal").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        for (const char* folder : {"/data", "/data/varrick"}) {
            ASSERT_EQ(::stat((dir.path().toStdString() + folder).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
        }
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mode");
    db.setDatabaseName(QString::fromStdString(path));
    ASSERT_TRUE(db.open());
    {
        QSqlQuery mode(db);
        ASSERT_TRUE(mode.exec("PRAGMA journal_mode") && mode.next());
        EXPECT_EQ(mode.value(0).toString(), "wal");
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("mode");
}

PrintedValue Printed(const std::string& value, const char* whenUtc, const char* host) {
    return {value, 1, QDateTime::fromString(whenUtc, Qt::ISODate), host};
}

TEST(PrintedBeforeWarningTest, NamesTheFirstFiveWithWhenAndWhere) {
    const std::string savedTz = std::getenv("TZ") ? std::getenv("TZ") : "";
    setenv("TZ", "Asia/Taipei", 1);
    tzset();
    struct Case {
        std::vector<PrintedValue> printed;
        const char* expected;  // UTF-8 here, Big5 in the program
    };
    const Case cases[] = {
        {{}, ""},
        {{Printed("LOT-0001", "2026-12-10T06:03:00Z", "office")}, "1 個條碼值已印過：LOT-0001（2026-12-10 14:03 office）"},
        {{Printed("A", "2026-12-10T06:03:00Z", "office"), Printed("B", "2026-12-31T16:30:00Z", "desk2")},
         "2 個條碼值已印過：A（2026-12-10 14:03 office）、B（2027-01-01 00:30 desk2）"},
        {{Printed("1", "2026-01-01T00:00:00Z", "h"), Printed("2", "2026-01-01T00:00:00Z", "h"),
          Printed("3", "2026-01-01T00:00:00Z", "h"), Printed("4", "2026-01-01T00:00:00Z", "h"),
          Printed("5", "2026-01-01T00:00:00Z", "h"), Printed("6", "2026-01-01T00:00:00Z", "h")},
         "6 個條碼值已印過：1（2026-01-01 08:00 h）、2（2026-01-01 08:00 h）、3（2026-01-01 08:00 h）、"
         "4（2026-01-01 08:00 h）、5（2026-01-01 08:00 h）、…"},
    };
    for (const Case& c : cases) EXPECT_EQ(Big5ToUtf8(PrintedBeforeWarning(c.printed)), c.expected);
    // A Big5 value is named as it is.
    EXPECT_EQ(PrintedBeforeWarning({Printed(Big5("批號"), "2026-12-10T06:03:00Z", "office")}),
              Big5("1 個條碼值已印過：批號（2026-12-10 14:03 office）"));
    if (savedTz.empty()) unsetenv("TZ"); else setenv("TZ", savedTz.c_str(), 1);
    tzset();
}

TEST(HistoryTextTest, CsvQuotesWhatNeedsItAndKeepsBig5) {
    JobSummary sent;
    sent.id = 7;
    sent.startedLocal = "2026-12-10T14:03:00+08:00";
    sent.user = "ann";
    sent.host = "office";
    sent.destination = Big5("辦公室");
    sent.labels = 2;
    sent.firstValue = "A,1";
    sent.lastValue = "say \"hi\"";
    sent.verified = true;
    sent.outcome = JobOutcome::Sent;
    JobSummary voided = sent;
    voided.id = 8;
    voided.firstValue = "line\nbreak";
    voided.lastValue = Big5("許");
    voided.verified.reset();
    voided.isVoid = true;
    voided.voidReason = Big5("標籤損毀");
    voided.reprintOf = 7;
    EXPECT_EQ(Big5ToUtf8(HistoryCsv({sent, voided})),
              "編號,時間,使用者,主機,目的地,張數,第一個值,最後一個值,驗證,結果,原因,重印自\r\n"
              "7,2026-12-10T14:03:00+08:00,ann,office,辦公室,2,\"A,1\",\"say \"\"hi\"\"\",通過,已送出,,\r\n"
              "8,2026-12-10T14:03:00+08:00,ann,office,辦公室,2,\"line\nbreak\",許,未驗證,作廢,標籤損毀,7\r\n");
}

TEST(HistoryTextTest, NamesEachOutcome) {
    const std::pair<JobOutcome, const char*> cases[] = {{JobOutcome::Sending, "傳送中"},
                                                        {JobOutcome::Sent, "已送出"},
                                                        {JobOutcome::Failed, "失敗"},
                                                        {JobOutcome::Cancelled, "已取消"},
                                                        {JobOutcome::Unknown, "未知"}};
    for (const auto& [outcome, text] : cases) {
        JobSummary job;
        job.outcome = outcome;
        EXPECT_EQ(Big5ToUtf8(JobOutcomeText(job)), text);
    }
}

}  // namespace
