#include "journal/sql_run.h"

#include <QSqlError>

namespace {

[[noreturn]] void Fail(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    throw SqlFailure(text.toStdString());
}

}  // namespace

QSqlQuery RunSql(QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values) {
    QSqlQuery query(db);
    // Statements without values run as they are: PostgreSQL prepares no BEGIN and no DDL.
    if (values.size() == 0) {
        if (!query.exec(sql)) Fail(query.lastError());
        return query;
    }
    if (!query.prepare(sql)) Fail(query.lastError());
    int i = 0;
    for (const QVariant& value : values) query.bindValue(i++, value);
    RunPrepared(query);
    return query;
}

void RunPrepared(QSqlQuery& query) {
    if (!query.exec()) Fail(query.lastError());
}

QSqlQuery RunSqlWith(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    if (!query.prepare(sql)) Fail(query.lastError());
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
    RunPrepared(query);
    return query;
}

void PrepareSql(QSqlQuery& query, const QString& sql) {
    if (!query.prepare(sql)) Fail(query.lastError());
}
