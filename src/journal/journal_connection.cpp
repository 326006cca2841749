#include "journal/journal_connection.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <fcntl.h>
#include <libpq-fe.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "journal/sql_run.h"

namespace {

// The file and the folders made for it are the user's alone; existing ones stay as they are.
void PrepareSqliteFile(const std::string& path) {
    const std::filesystem::path file(path);
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) throw SqlFailure(made.string() + ": " + std::strerror(errno));
    }
    // The write-ahead log and its index are made beside the file.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) throw SqlFailure(folder.string() + ": " + std::strerror(errno));
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw SqlFailure(std::strerror(errno));
    ::close(fd);
}

// Quoted as libpq reads a value of a connection string.
QString ConnectionValue(const std::string& value) {
    std::string quoted = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return QString::fromStdString(quoted + "'");
}

}  // namespace

void JournalConnection::Open() {
    name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (place.kind == JournalPlace::Kind::SqliteFile) {
        dialect = SqlDialect::Sqlite;
        PrepareSqliteFile(place.text);
        db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(QString::fromStdString(place.text));
        db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(options.lockWait.count()));
    } else {
        dialect = SqlDialect::Postgres;
        const ConnectionParts parts = ReadConnection(place.text);
        db = QSqlDatabase::addDatabase("QPSQL", name);
        db.setHostName(QString::fromStdString(parts.host));
        if (!parts.port.empty()) db.setPort(std::atoi(parts.port.c_str()));
        db.setDatabaseName(QString::fromStdString(parts.database));
        db.setUserName(QString::fromStdString(parts.user));
        db.setPassword(QString::fromStdString(parts.password));
        QStringList connectOptions;
        bool timeoutGiven = false;
        for (const auto& [key, value] : parts.options) {
            // Qt's driver splits its options at ';'.
            if (value.find(';') != std::string::npos) throw SqlFailure("option " + key + " holds ';'");
            connectOptions << QString::fromStdString(key) + "=" + ConnectionValue(value);
            timeoutGiven = timeoutGiven || key == "connect_timeout";
        }
        if (!timeoutGiven) connectOptions << QString("connect_timeout=%1").arg(options.connectWait.count());
        db.setConnectOptions(connectOptions.join(';'));
    }
    if (!db.open()) throw SqlFailure(db.lastError().text().trimmed().toStdString());
    if (dialect == SqlDialect::Sqlite) {
        QSqlQuery mode = RunSql(db, "PRAGMA journal_mode=WAL");
        if (!mode.next() || mode.value(0).toString().toLower() != "wal")
            throw SqlFailure("the file cannot be put in write-ahead-log mode");
        mode.finish();
        // A job recorded is on the disk before it is handed on.
        RunSql(db, "PRAGMA synchronous=FULL");
        RunSql(db, "PRAGMA foreign_keys=ON");
        // Lookups of many values read pages all over the file: a larger cache, and the file
        // mapped, rather than a system call a page.
        RunSql(db, "PRAGMA cache_size=-65536");
        QSqlQuery(db).exec("PRAGMA mmap_size=1073741824");
    } else {
        RunSql(db, "SELECT set_config('lock_timeout', ?, false)", {QString::number(options.lockWait.count())});
        // Qt's driver prepares every statement. Planned afresh for each run's values, a lookup of
        // hundreds of values costs more in its planning than in its index.
        RunSql(db, "SELECT set_config('plan_cache_mode', 'force_generic_plan', false)");
    }
    MigrateJournal(db, dialect);
}

void JournalConnection::Close() {
    if (name.isEmpty()) return;
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    name.clear();
}

bool JournalConnection::CheckLost() {
    if (dialect != SqlDialect::Postgres) return false;
    bool broken = !db.isOpen();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!broken && handle.isValid() && qstrcmp(handle.typeName(), "PGconn*") == 0) {
        PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
        broken = !connection || PQstatus(connection) == CONNECTION_BAD;
    }
    lost = lost || broken;
    return lost;
}

void JournalConnection::Read(const std::function<void()>& work) {
    if (lost) {
        Close();
        Open();
        lost = false;
    }
    try {
        work();
    } catch (const SqlFailure&) {
        CheckLost();
        throw;
    }
}

void JournalConnection::WriteTransaction(const std::function<void()>& work) {
    Read([&] {
        const char* begin = dialect == SqlDialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN";
        try {
            RunSql(db, begin);
        } catch (const SqlFailure&) {
            // A server restarted since the last statement: nothing was written, so connect anew.
            if (!CheckLost()) throw;
            Close();
            Open();
            lost = false;
            RunSql(db, begin);
        }
        try {
            work();
            RunSql(db, "COMMIT");
        } catch (...) {
            QSqlQuery(db).exec("ROLLBACK");
            throw;
        }
    });
}

