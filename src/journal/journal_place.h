#pragma once
#include <string>
#include <utility>
#include <vector>

// Where the journal is kept: an SQLite file, or a PostgreSQL database named by a libpq
// connection string. The password of such a database comes from libpq's own places
// (~/.pgpass, a service file, PGPASSWORD); a string that carries one may be used, never kept.
struct JournalPlace {
    enum class Kind { SqliteFile, Postgres };
    Kind kind = Kind::SqliteFile;
    std::string text;  // the file's path (UTF-8) or the connection string
};

// $XDG_DATA_HOME/varrick/journal.sqlite, or ~/.local/share/varrick/journal.sqlite.
std::string DefaultJournalFile();

// "postgresql://…", "postgres://…" or "key=value …" names a database; anything else a file.
JournalPlace JournalPlaceFromText(const std::string& text);

// The string a setting may keep: the same, refused (JournalError PasswordInText) when it
// carries a password anywhere libpq would read one from it.
std::string KeepableConnection(const std::string& connection);

// The place for messages: a database's string rebuilt without its password.
std::string JournalPlaceName(const JournalPlace& place);

// A connection string taken apart as libpq reads it (JournalError BadPlace when it cannot).
struct ConnectionParts {
    std::string host, port, database, user, password;
    std::vector<std::pair<std::string, std::string>> options;  // the rest, as given
};
ConnectionParts ReadConnection(const std::string& connection);
