#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <initializer_list>
#include <stdexcept>
#include <string>

// A statement that failed, with the database's own words (UTF-8).
class SqlFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Prepares and runs one statement with its values bound in order; never text from input
// inside the statement. Throws SqlFailure.
QSqlQuery RunSql(QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values = {});

// Runs a prepared query whose values are bound already. Throws SqlFailure.
void RunPrepared(QSqlQuery& query);

// Big5 bytes as a value for a BLOB or bytea column, and back.
inline QVariant Bytes(const std::string& big5) { return QByteArray(big5.data(), static_cast<qsizetype>(big5.size())); }
inline std::string BytesOf(const QVariant& value) {
    const QByteArray bytes = value.toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The same with values gathered at run time.
QSqlQuery RunSqlWith(QSqlDatabase& db, const QString& sql, const QVariantList& values);

// Prepares a statement to be bound and run many times. Throws SqlFailure.
void PrepareSql(QSqlQuery& query, const QString& sql);
