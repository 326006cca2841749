#pragma once
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "journal/journal.h"
#include "journal/journal_schema.h"

// The two places a journal is kept, as test parameters.
enum class StoreKind { Sqlite, Postgres };
std::string StoreName(StoreKind kind);

// The private PostgreSQL cluster's connection string, if the tests run beside one.
bool PostgresAvailable();

// A journal place of a test's own: an SQLite file in a temporary folder, or a fresh database
// on the private cluster, dropped again at the end.
class TestStore {
public:
    explicit TestStore(StoreKind kind);
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    StoreKind kind() const { return kind_; }
    const JournalPlace& place() const { return place_; }
    QString folder() const { return dir_.path(); }
    std::unique_ptr<Journal> Open(JournalOptions options = {}) const;

    // A plain connection of the test's own to the same database, beside the journal's.
    QSqlDatabase Raw(const QString& name) const;
    SqlDialect dialect() const { return kind_ == StoreKind::Sqlite ? SqlDialect::Sqlite : SqlDialect::Postgres; }

private:
    StoreKind kind_;
    QTemporaryDir dir_;
    JournalPlace place_;
    QString database_;
};

// A small job of these values, each described as "desc VALUE".
JobRecord SampleJob(std::initializer_list<std::string> values, const std::string& destination = "office");

// Runs a statement on a raw connection, failing the test with the database's words.
void RawExec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
