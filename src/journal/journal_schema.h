#pragma once
#include <QSqlDatabase>

// The journal's tables, created and brought up to date by version: schema_version holds
// the versions applied, each a step of kMigrations in journal_schema.cpp.
enum class SqlDialect { Sqlite, Postgres };

int LatestSchemaVersion();

// Applies, in one transaction, every step after the database's version up to `upTo`; two
// processes doing so at once apply each step once. Throws SqlFailure.
void MigrateJournal(QSqlDatabase& db, SqlDialect dialect, int upTo = LatestSchemaVersion());

// The version the database is at; 0 for none. Throws SqlFailure.
int JournalSchemaVersion(QSqlDatabase& db);
