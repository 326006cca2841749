#include "journal/journal.h"

#include <QSqlQuery>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "journal/journal_connection.h"
#include "journal/journal_error.h"
#include "journal/process_identity.h"
#include "journal/sql_run.h"
#include "text/big5.h"

namespace {

// Rows of labels a statement inserts: well under both databases' limits of bound values.
constexpr std::size_t kEntryRowsAStatement = 250;

std::string UserName() {
    if (const passwd* user = getpwuid(geteuid())) return user->pw_name;
    const char* name = std::getenv("USER");
    return name ? name : std::to_string(geteuid());
}

QVariant OptionalNumber(const std::optional<long long>& number) {
    return number ? QVariant(static_cast<qlonglong>(*number)) : QVariant(QMetaType::fromType<qlonglong>());
}

QVariant OptionalFlag(const std::optional<bool>& flag) {
    return flag ? QVariant(*flag ? 1 : 0) : QVariant(QMetaType::fromType<int>());
}

}  // namespace

Journal::Journal(JournalPlace place, JournalOptions options) : connection_(std::make_unique<JournalConnection>()) {
    connection_->place = std::move(place);
    connection_->options = options;
    connection_->placeName = JournalPlaceName(connection_->place);
    try {
        connection_->Open();
    } catch (const SqlFailure& failure) {
        connection_->Close();
        throw JournalWriteError(connection_->placeName, failure.what());
    }
}

Journal::~Journal() { connection_->Close(); }

const JournalPlace& Journal::place() const { return connection_->place; }

int Journal::schemaVersion() {
    int version = 0;
    try {
        connection_->Read([&] { version = JournalSchemaVersion(connection_->db); });
    } catch (const SqlFailure& failure) {
        throw JournalReadError(connection_->placeName, failure.what());
    }
    return version;
}

long long Journal::Begin(const JobRecord& job) {
    JournalConnection& c = *connection_;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime local = now.toOffsetFromUtc(now.toLocalTime().offsetFromUtc());
    const ProcessIdentity me = ThisProcess();
    const JobLayout& l = job.layout;
    long long id = 0;
    try {
        c.WriteTransaction([&] {
            QSqlQuery inserted = RunSql(
                c.db,
                "INSERT INTO jobs (started_utc, started_local, user_name, host, pid, process_started, boot_id,"
                " edition, version, to_file, destination, stock, stock_product, start_label, copies,"
                " offset_x_mm, offset_y_mm, narrow_width_mm, height_mm, dpi, whole_dots, check_character, language,"
                " label_count, first_value, last_value, verified, verification, state, reprint_of)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'sending', ?)"
                " RETURNING id",
                {now.toString(Qt::ISODateWithMs), local.toString(Qt::ISODate), QString::fromStdString(UserName()),
                 QString::fromStdString(me.host), static_cast<qlonglong>(me.pid), QString::fromStdString(me.started),
                 QString::fromStdString(me.boot), QString::fromStdString(job.edition), QString::fromStdString(job.version),
                 job.toFile ? 1 : 0, Bytes(job.destination), l.stock ? 1 : 0, Bytes(l.stockProduct), l.start, l.copies,
                 l.offsetXMm, l.offsetYMm, l.narrowWidthMm, l.heightMm, l.dpi, l.wholeDots ? 1 : 0,
                 l.checkCharacter ? 1 : 0, QString::fromStdString(l.language),
                 static_cast<qlonglong>(job.entries.size()),
                 job.entries.empty() ? QVariant(QMetaType::fromType<QByteArray>()) : Bytes(job.entries.front().value),
                 job.entries.empty() ? QVariant(QMetaType::fromType<QByteArray>()) : Bytes(job.entries.back().value),
                 OptionalFlag(job.verified), Bytes(job.verification), OptionalNumber(job.reprintOf)});
            if (!inserted.next()) throw SqlFailure("no job number came back");
            id = inserted.value(0).toLongLong();
            inserted.finish();

            QSqlQuery full(c.db);
            for (std::size_t begin = 0; begin < job.entries.size(); begin += kEntryRowsAStatement) {
                const std::size_t rows = std::min(kEntryRowsAStatement, job.entries.size() - begin);
                QSqlQuery partial(c.db);
                QSqlQuery& query = rows == kEntryRowsAStatement ? full : partial;
                if (rows < kEntryRowsAStatement || begin == 0) {
                    QString sql = "INSERT INTO entries (job_id, position, value, description) VALUES ";
                    for (std::size_t r = 0; r < rows; ++r) sql += r ? ", (?, ?, ?, ?)" : "(?, ?, ?, ?)";
                    PrepareSql(query, sql);
                }
                for (std::size_t r = 0; r < rows; ++r) {
                    const JobEntry& entry = job.entries[begin + r];
                    const int at = static_cast<int>(r) * 4;
                    query.bindValue(at, static_cast<qlonglong>(id));
                    query.bindValue(at + 1, static_cast<qlonglong>(begin + r + 1));
                    query.bindValue(at + 2, Bytes(entry.value));
                    query.bindValue(at + 3, Bytes(entry.description));
                }
                RunPrepared(query);
            }
            if (job.run) {
                const SerialRunRecord& run = *job.run;
                RunSql(c.db,
                       "INSERT INTO serial_runs (job_id, format, first_number, step, count, describe)"
                       " VALUES (?, ?, ?, ?, ?, ?)",
                       {static_cast<qlonglong>(id), Bytes(run.format), static_cast<qlonglong>(run.from),
                        static_cast<qlonglong>(run.step), static_cast<qlonglong>(run.count), Bytes(run.describe)});
            }
            if (job.numbersTake) {
                QSqlQuery linked = RunSql(c.db, "UPDATE number_takes SET job_id = ? WHERE id = ? AND job_id IS NULL",
                                          {static_cast<qlonglong>(id), static_cast<qlonglong>(*job.numbersTake)});
                if (linked.numRowsAffected() != 1)
                    throw SqlFailure("numbers taken as " + std::to_string(*job.numbersTake) +
                                     " were never taken or belong to another job");
            }
        });
    } catch (const SqlFailure& failure) {
        throw JournalWriteError(c.placeName, failure.what());
    }
    return id;
}

void Journal::Finish(long long job, const char* state, const std::string& printJobId, const std::string& reason) {
    JournalConnection& c = *connection_;
    // An update is the same done twice, so one lost to a server that went away is done again
    // once connected anew; it counts as done if the first reached the server after all.
    for (int attempt = 0;; ++attempt) {
        try {
            c.WriteTransaction([&] {
                QSqlQuery updated = RunSql(
                    c.db,
                    "UPDATE jobs SET state = ?, print_job_id = ?, reason = ?, finished_utc = ? WHERE id = ? AND state = 'sending'",
                    {QString(state), printJobId.empty() ? QVariant(QMetaType::fromType<QString>()) : QString::fromStdString(printJobId),
                     reason.empty() ? QVariant(QMetaType::fromType<QByteArray>()) : Bytes(reason),
                     QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), static_cast<qlonglong>(job)});
                if (updated.numRowsAffected() == 1) return;
                QSqlQuery now = RunSql(c.db, "SELECT state FROM jobs WHERE id = ?", {static_cast<qlonglong>(job)});
                if (!now.next())
                    throw JournalError(JournalError::Kind::NoSuchJob, Big5("沒有列印記錄 ") + std::to_string(job));
                if (attempt > 0 && now.value(0).toString() == state) return;
                throw JournalError(JournalError::Kind::NotSending, Big5("列印記錄 ") + std::to_string(job) + Big5(" 已有結果"));
            });
            return;
        } catch (const SqlFailure& failure) {
            if (attempt == 0 && c.lost) continue;
            throw JournalWriteError(c.placeName, failure.what());
        }
    }
}

void Journal::Sent(long long job, const std::string& printJobId) { Finish(job, "sent", printJobId, {}); }
void Journal::Failed(long long job, const std::string& big5Reason) { Finish(job, "failed", {}, big5Reason); }
void Journal::Cancelled(long long job) { Finish(job, "cancelled", {}, {}); }

void Journal::Void(long long job, const std::string& big5Reason) {
    JournalConnection& c = *connection_;
    try {
        c.WriteTransaction([&] {
            QSqlQuery known = RunSql(c.db, "SELECT is_void FROM jobs WHERE id = ?", {static_cast<qlonglong>(job)});
            if (!known.next()) throw JournalError(JournalError::Kind::NoSuchJob, Big5("沒有列印記錄 ") + std::to_string(job));
            known.finish();
            RunSql(c.db, "UPDATE jobs SET is_void = 1, void_reason = ?, voided_utc = ? WHERE id = ? AND is_void = 0",
                   {Bytes(big5Reason), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), static_cast<qlonglong>(job)});
        });
    } catch (const SqlFailure& failure) {
        throw JournalWriteError(c.placeName, failure.what());
    }
}
