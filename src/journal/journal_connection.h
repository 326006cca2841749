#pragma once
#include <QSqlDatabase>

#include <functional>
#include <string>

#include "journal/journal_options.h"
#include "journal/journal_place.h"
#include "journal/journal_schema.h"

// The open database behind a Journal, shared by its files.
struct JournalConnection {
    JournalPlace place;
    JournalOptions options;
    std::string placeName;  // for messages: never a password
    SqlDialect dialect = SqlDialect::Sqlite;
    QString name;           // Qt's name of the connection
    QSqlDatabase db;
    bool lost = false;      // the server went away: connect again before the next statement

    void Open();   // throws SqlFailure
    void Close();
    // Whether the connection to the server broke (then `lost` is set).
    bool CheckLost();

    // Runs work inside one write transaction (BEGIN IMMEDIATE on SQLite, so that the lock is
    // taken before anything is read). Connects again first if the server was lost; on
    // failure rolls back and throws SqlFailure.
    void WriteTransaction(const std::function<void()>& work);
    // Runs a read, connecting again first if the server was lost. Throws SqlFailure.
    void Read(const std::function<void()>& work);
};
