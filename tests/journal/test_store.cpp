#include "test_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString MaintenanceConnection() { return QString::fromUtf8(std::getenv("VARRICK_TEST_POSTGRES")); }

QSqlDatabase PostgresConnection(const QString& name, const std::string& connection) {
    const ConnectionParts parts = ReadConnection(connection);
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
    db.setHostName(QString::fromStdString(parts.host));
    if (!parts.port.empty()) db.setPort(std::atoi(parts.port.c_str()));
    db.setDatabaseName(QString::fromStdString(parts.database));
    db.setUserName(QString::fromStdString(parts.user));
    return db;
}

}  // namespace

std::string StoreName(StoreKind kind) { return kind == StoreKind::Sqlite ? "Sqlite" : "Postgres"; }

bool PostgresAvailable() {
    const char* connection = std::getenv("VARRICK_TEST_POSTGRES");
    return connection && connection[0];
}

TestStore::TestStore(StoreKind kind) : kind_(kind) {
    if (kind == StoreKind::Sqlite) {
        place_ = {JournalPlace::Kind::SqliteFile, (dir_.path() + "/journal.sqlite").toStdString()};
        return;
    }
    database_ = "varrick_" + QUuid::createUuid().toString(QUuid::Id128);
    const ConnectionParts parts = ReadConnection(MaintenanceConnection().toStdString());
    {
        QSqlDatabase admin = PostgresConnection(database_ + "_admin", MaintenanceConnection().toStdString());
        EXPECT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        // A name made here, never typed: identifiers cannot be bound.
        RawExec(admin, "CREATE DATABASE " + database_);
        admin.close();
    }
    QSqlDatabase::removeDatabase(database_ + "_admin");
    place_ = {JournalPlace::Kind::Postgres,
              "host='" + parts.host + "' user='" + parts.user + "' dbname='" + database_.toStdString() + "'"};
}

TestStore::~TestStore() {
    if (database_.isEmpty()) return;
    {
        QSqlDatabase admin = PostgresConnection(database_ + "_drop", MaintenanceConnection().toStdString());
        if (admin.open()) QSqlQuery(admin).exec("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
        admin.close();
    }
    QSqlDatabase::removeDatabase(database_ + "_drop");
}

std::unique_ptr<Journal> TestStore::Open(JournalOptions options) const { return std::make_unique<Journal>(place_, options); }

QSqlDatabase TestStore::Raw(const QString& name) const {
    QSqlDatabase db;
    if (kind_ == StoreKind::Sqlite) {
        db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(QString::fromStdString(place_.text));
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    } else {
        db = PostgresConnection(name, place_.text);
    }
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    return db;
}

JobRecord SampleJob(std::initializer_list<std::string> values, const std::string& destination) {
    JobRecord job;
    job.edition = "full-ascii";
    job.version = "0.1.0";
    job.destination = destination;
    job.layout.narrowWidthMm = 0.254;
    job.layout.heightMm = 12.5;
    job.layout.dpi = 600;
    job.layout.language = "pdf";
    for (const std::string& value : values) job.entries.push_back({value, "desc " + value});
    return job;
}

void RawExec(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    bool ok;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        for (int i = 0; ok && i < values.size(); ++i) query.bindValue(i, values[i]);
        ok = ok && query.exec();
    }
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << query.lastError().text().toStdString();
}
