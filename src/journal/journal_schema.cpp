#include "journal/journal_schema.h"

#include <array>
#include <vector>

#include "journal/sql_run.h"

namespace {

// Each step's statements, written once for both databases: {ID} {INT} {BLOB} {REAL} stand for
// each one's own types, {CLUSTERED} for a table kept in its key's order. Values and texts that
// are Big5 bytes are BLOB (bytea), so they are compared byte for byte. A step, once released,
// never changes: a change is a new step.
struct Migration {
    int version;
    std::vector<const char*> statements;
};

const std::vector<Migration> kMigrations = {
    {1,
     {"CREATE TABLE jobs ("
      " id {ID}, started_utc TEXT NOT NULL, started_local TEXT NOT NULL,"
      " user_name TEXT NOT NULL, host TEXT NOT NULL, pid {INT} NOT NULL,"
      " edition TEXT NOT NULL, version TEXT NOT NULL,"
      " to_file INTEGER NOT NULL, destination {BLOB} NOT NULL,"
      " stock INTEGER NOT NULL, stock_product {BLOB} NOT NULL, start_label INTEGER NOT NULL,"
      " copies INTEGER NOT NULL, offset_x_mm {REAL} NOT NULL, offset_y_mm {REAL} NOT NULL,"
      " narrow_width_mm {REAL} NOT NULL, height_mm {REAL} NOT NULL, dpi INTEGER NOT NULL,"
      " whole_dots INTEGER NOT NULL, check_character INTEGER NOT NULL, language TEXT NOT NULL,"
      " label_count {INT} NOT NULL, first_value {BLOB}, last_value {BLOB},"
      " verified INTEGER, verification {BLOB} NOT NULL,"
      " state TEXT NOT NULL, print_job_id TEXT, reason {BLOB}, finished_utc TEXT,"
      " is_void INTEGER NOT NULL DEFAULT 0, void_reason {BLOB}, voided_utc TEXT,"
      " reprint_of {INT} REFERENCES jobs(id))",
      "CREATE INDEX jobs_by_start ON jobs (started_utc)",
      "CREATE TABLE entries (job_id {INT} NOT NULL REFERENCES jobs(id), position {INT} NOT NULL,"
      " value {BLOB} NOT NULL, description {BLOB} NOT NULL, PRIMARY KEY (job_id, position)){CLUSTERED}",
      // With the job beside the value, a value's jobs are found in the index alone.
      "CREATE INDEX entries_by_value ON entries (value, job_id)",
      "CREATE TABLE serial_runs (job_id {INT} PRIMARY KEY REFERENCES jobs(id), format {BLOB} NOT NULL,"
      " first_number {INT} NOT NULL, step {INT} NOT NULL, count {INT} NOT NULL, describe {BLOB} NOT NULL)",
      "CREATE TABLE counters (name {BLOB} PRIMARY KEY, next_number {INT} NOT NULL)"}},
    // Who took which numbers, and the process behind a job, so that a job whose program
    // died is told from one still sending. Jobs recorded before carry neither: taken as ended.
    {2,
     {"ALTER TABLE jobs ADD COLUMN process_started TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE jobs ADD COLUMN boot_id TEXT NOT NULL DEFAULT ''",
      "CREATE TABLE number_takes (id {ID}, counter {BLOB} NOT NULL, first_number {INT} NOT NULL,"
      " count {INT} NOT NULL, job_id {INT} REFERENCES jobs(id), taken_utc TEXT NOT NULL,"
      " host TEXT NOT NULL, pid {INT} NOT NULL, process_started TEXT NOT NULL, boot_id TEXT NOT NULL)",
      "CREATE INDEX number_takes_by_counter ON number_takes (counter, first_number)"}},
};

struct TypeWord {
    const char* token;
    const char* sqlite;
    const char* postgres;
};
constexpr std::array kTypeWords = {
    TypeWord{"{ID}", "INTEGER PRIMARY KEY AUTOINCREMENT", "BIGSERIAL PRIMARY KEY"},
    TypeWord{"{INT}", "INTEGER", "BIGINT"},
    TypeWord{"{BLOB}", "BLOB", "BYTEA"},
    TypeWord{"{REAL}", "REAL", "DOUBLE PRECISION"},
    // A million labels' rows in the key's own tree, not in a table and an index beside it.
    TypeWord{"{CLUSTERED}", " WITHOUT ROWID", ""},
};

// Any number of the same one, chosen for this program: PostgreSQL's lock for the steps.
constexpr long long kMigrationLock = 0x5661727269636bLL;

QString InDialect(const char* statement, SqlDialect dialect) {
    QString sql = QString::fromUtf8(statement);
    for (const TypeWord& word : kTypeWords)
        sql.replace(QLatin1String(word.token), QLatin1String(dialect == SqlDialect::Sqlite ? word.sqlite : word.postgres));
    return sql;
}

int VersionInTransaction(QSqlDatabase& db) {
    QSqlQuery query = RunSql(db, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return query.next() ? query.value(0).toInt() : 0;
}

}  // namespace

int LatestSchemaVersion() { return kMigrations.back().version; }

void MigrateJournal(QSqlDatabase& db, SqlDialect dialect, int upTo) {
    RunSql(db, dialect == SqlDialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
    try {
        if (dialect == SqlDialect::Postgres) RunSql(db, "SELECT pg_advisory_xact_lock(?)", {kMigrationLock});
        RunSql(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const int current = VersionInTransaction(db);
        if (current > LatestSchemaVersion())
            throw SqlFailure("the journal's schema version " + std::to_string(current) + " is newer than this program's " +
                             std::to_string(LatestSchemaVersion()));
        for (const Migration& step : kMigrations) {
            if (step.version <= current || step.version > upTo) continue;
            for (const char* statement : step.statements) RunSql(db, InDialect(statement, dialect));
            RunSql(db, "INSERT INTO schema_version (version) VALUES (?)", {step.version});
        }
        RunSql(db, "COMMIT");
    } catch (const SqlFailure&) {
        QSqlQuery(db).exec("ROLLBACK");
        throw;
    }
}

int JournalSchemaVersion(QSqlDatabase& db) {
    if (!db.tables().contains("schema_version")) return 0;
    return VersionInTransaction(db);
}
