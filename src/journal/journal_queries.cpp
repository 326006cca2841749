#include "journal/journal.h"

#include <QSqlQuery>

#include <unordered_map>

#include "journal/journal_connection.h"
#include "journal/journal_error.h"
#include "journal/process_identity.h"
#include "journal/sql_run.h"
#include "text/big5.h"

namespace {

// Values a printed-before statement asks for at once.
constexpr int kValuesAStatement = 500;

const QString kSummaryColumns =
    "j.id, j.started_utc, j.started_local, j.user_name, j.host, j.to_file, j.destination, j.label_count,"
    " j.first_value, j.last_value, j.verified, j.state, j.print_job_id, j.reason, j.is_void, j.void_reason,"
    " j.reprint_of, j.pid, j.process_started, j.boot_id";
constexpr int kSummaryColumnCount = 20;

QDateTime Utc(const QVariant& text) {
    QDateTime when = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    return when.toUTC();
}

JobOutcome OutcomeOf(const QString& state, const ProcessIdentity& sender) {
    if (state == "sent") return JobOutcome::Sent;
    if (state == "failed") return JobOutcome::Failed;
    if (state == "cancelled") return JobOutcome::Cancelled;
    // Sending, and its sender gone: the job may or may not have reached the printer.
    return ProcessHasEnded(sender) ? JobOutcome::Unknown : JobOutcome::Sending;
}

JobSummary SummaryOf(const QSqlQuery& row) {
    JobSummary s;
    s.id = row.value(0).toLongLong();
    s.startedUtc = Utc(row.value(1));
    s.startedLocal = row.value(2).toString().toStdString();
    s.user = row.value(3).toString().toStdString();
    s.host = row.value(4).toString().toStdString();
    s.toFile = row.value(5).toInt() != 0;
    s.destination = BytesOf(row.value(6));
    s.labels = row.value(7).toLongLong();
    s.firstValue = BytesOf(row.value(8));
    s.lastValue = BytesOf(row.value(9));
    if (!row.value(10).isNull()) s.verified = row.value(10).toInt() != 0;
    s.printJobId = row.value(12).toString().toStdString();
    s.reason = BytesOf(row.value(13));
    s.isVoid = row.value(14).toInt() != 0;
    s.voidReason = BytesOf(row.value(15));
    if (!row.value(16).isNull()) s.reprintOf = row.value(16).toLongLong();
    const ProcessIdentity sender{s.host, row.value(17).toLongLong(), row.value(18).toString().toStdString(),
                                 row.value(19).toString().toStdString()};
    s.outcome = OutcomeOf(row.value(11).toString(), sender);
    return s;
}

}  // namespace

std::vector<PrintedValue> Journal::PrintedBefore(const std::vector<std::string>& values) {
    JournalConnection& c = *connection_;
    std::vector<std::string> asked;
    std::unordered_map<std::string, PrintedValue> found;
    {
        std::unordered_map<std::string, bool> seen;
        for (const std::string& value : values)
            if (seen.emplace(value, true).second) asked.push_back(value);
    }
    try {
        c.Read([&] {
            found.clear();
            QSqlQuery full(c.db);
            for (std::size_t begin = 0; begin < asked.size(); begin += kValuesAStatement) {
                const std::size_t n = std::min<std::size_t>(kValuesAStatement, asked.size() - begin);
                QSqlQuery partial(c.db);
                QSqlQuery& query = n == kValuesAStatement ? full : partial;
                if (n < kValuesAStatement || begin == 0) {
                    QString sql =
                        "SELECT e.value, j.id, j.started_utc, j.host FROM entries e JOIN jobs j ON j.id = e.job_id"
                        " WHERE j.state = 'sent' AND j.is_void = 0 AND e.value IN (";
                    for (std::size_t i = 0; i < n; ++i) sql += i ? ", ?" : "?";
                    PrepareSql(query, sql + ")");
                }
                for (std::size_t i = 0; i < n; ++i) query.bindValue(static_cast<int>(i), Bytes(asked[begin + i]));
                RunPrepared(query);
                while (query.next()) {
                    PrintedValue printed{BytesOf(query.value(0)), query.value(1).toLongLong(), Utc(query.value(2)),
                                         query.value(3).toString().toStdString()};
                    auto [at, added] = found.emplace(printed.value, printed);
                    if (!added && (printed.whenUtc > at->second.whenUtc ||
                                   (printed.whenUtc == at->second.whenUtc && printed.job > at->second.job)))
                        at->second = printed;
                }
            }
        });
    } catch (const SqlFailure& failure) {
        throw JournalReadError(c.placeName, failure.what());
    }
    std::vector<PrintedValue> printed;
    for (const std::string& value : asked)
        if (auto at = found.find(value); at != found.end()) printed.push_back(at->second);
    return printed;
}

std::vector<JobSummary> Journal::History(const HistoryFilter& filter) {
    JournalConnection& c = *connection_;
    QString sql = "SELECT " + kSummaryColumns + " FROM jobs j WHERE 1 = 1";
    QVariantList values;
    if (filter.value) {
        sql += " AND j.id IN (SELECT job_id FROM entries WHERE value = ?)";
        values << Bytes(*filter.value);
    }
    if (filter.since) {
        sql += " AND j.started_utc >= ?";
        values << filter.since->toUTC().toString(Qt::ISODateWithMs);
    }
    if (filter.destination) {
        sql += " AND j.destination = ?";
        values << Bytes(*filter.destination);
    }
    sql += " ORDER BY j.started_utc DESC, j.id DESC";
    std::vector<JobSummary> jobs;
    try {
        c.Read([&] {
            jobs.clear();
            QSqlQuery query = RunSqlWith(c.db, sql, values);
            while (query.next()) jobs.push_back(SummaryOf(query));
        });
    } catch (const SqlFailure& failure) {
        throw JournalReadError(c.placeName, failure.what());
    }
    return jobs;
}

KeptJob Journal::Job(long long job, std::optional<std::pair<long long, long long>> labels) {
    JournalConnection& c = *connection_;
    KeptJob kept;
    bool exists = false;
    try {
        c.Read([&] {
            kept = {};
            QSqlQuery row = RunSql(c.db,
                                   "SELECT " + kSummaryColumns +
                                       ", j.edition, j.version, j.stock, j.stock_product, j.start_label, j.copies,"
                                       " j.offset_x_mm, j.offset_y_mm, j.narrow_width_mm, j.height_mm, j.dpi, j.whole_dots,"
                                       " j.check_character, j.language, j.verification FROM jobs j WHERE j.id = ?",
                                   {static_cast<qlonglong>(job)});
            exists = row.next();
            if (!exists) return;
            kept.summary = SummaryOf(row);
            JobRecord& r = kept.record;
            int at = kSummaryColumnCount;
            r.edition = row.value(at++).toString().toStdString();
            r.version = row.value(at++).toString().toStdString();
            r.layout.stock = row.value(at++).toInt() != 0;
            r.layout.stockProduct = BytesOf(row.value(at++));
            r.layout.start = row.value(at++).toInt();
            r.layout.copies = row.value(at++).toInt();
            r.layout.offsetXMm = row.value(at++).toDouble();
            r.layout.offsetYMm = row.value(at++).toDouble();
            r.layout.narrowWidthMm = row.value(at++).toDouble();
            r.layout.heightMm = row.value(at++).toDouble();
            r.layout.dpi = row.value(at++).toInt();
            r.layout.wholeDots = row.value(at++).toInt() != 0;
            r.layout.checkCharacter = row.value(at++).toInt() != 0;
            r.layout.language = row.value(at++).toString().toStdString();
            r.verification = BytesOf(row.value(at++));
            r.toFile = kept.summary.toFile;
            r.destination = kept.summary.destination;
            r.verified = kept.summary.verified;
            r.reprintOf = kept.summary.reprintOf;
            row.finish();

            const long long first = labels ? labels->first : 1;
            const long long last = labels ? labels->second : kept.summary.labels;
            QSqlQuery entries = RunSql(c.db,
                                       "SELECT value, description FROM entries WHERE job_id = ? AND position BETWEEN ? AND ?"
                                       " ORDER BY position",
                                       {static_cast<qlonglong>(job), static_cast<qlonglong>(first), static_cast<qlonglong>(last)});
            while (entries.next()) r.entries.push_back({BytesOf(entries.value(0)), BytesOf(entries.value(1))});
            QSqlQuery run = RunSql(c.db, "SELECT format, first_number, step, count, describe FROM serial_runs WHERE job_id = ?",
                                   {static_cast<qlonglong>(job)});
            if (run.next())
                r.run = SerialRunRecord{BytesOf(run.value(0)), run.value(1).toLongLong(), run.value(2).toLongLong(),
                                        run.value(3).toLongLong(), BytesOf(run.value(4))};
            QSqlQuery take = RunSql(c.db, "SELECT id FROM number_takes WHERE job_id = ?", {static_cast<qlonglong>(job)});
            if (take.next()) r.numbersTake = take.value(0).toLongLong();
        });
    } catch (const SqlFailure& failure) {
        throw JournalReadError(c.placeName, failure.what());
    }
    if (!exists) throw JournalError(JournalError::Kind::NoSuchJob, Big5("沒有列印記錄 ") + std::to_string(job));
    return kept;
}
