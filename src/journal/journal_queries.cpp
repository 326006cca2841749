#include "journal/journal.h"

#include <QSqlQuery>

#include <functional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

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

// Runs `lead` + "?, ?, ...)" over `count` values, kValuesAStatement a statement, each value
// given by its index; `row` sees every row.
void ForEachChunk(QSqlDatabase& db, const QString& lead, std::size_t count,
                  const std::function<QVariant(std::size_t)>& valueAt, const std::function<void(const QSqlQuery&)>& row) {
    QSqlQuery full(db);
    for (std::size_t begin = 0; begin < count; begin += kValuesAStatement) {
        const std::size_t n = std::min<std::size_t>(kValuesAStatement, count - begin);
        QSqlQuery partial(db);
        QSqlQuery& query = n == kValuesAStatement ? full : partial;
        if (n < kValuesAStatement || begin == 0) {
            QString sql = lead;
            for (std::size_t i = 0; i < n; ++i) sql += i ? ", ?" : "?";
            PrepareSql(query, sql + ")");
        }
        for (std::size_t i = 0; i < n; ++i) query.bindValue(static_cast<int>(i), valueAt(begin + i));
        RunPrepared(query);
        while (query.next()) row(query);
    }
}

}  // namespace

std::vector<PrintedValue> Journal::PrintedBefore(const std::vector<std::string>& values) {
    JournalConnection& c = *connection_;
    std::vector<std::string> asked;
    {
        std::unordered_set<std::string_view> seen;
        for (const std::string& value : values)
            if (seen.insert(value).second) asked.push_back(value);
    }
    struct Printing {
        QString when;
        QString host;
    };
    std::unordered_multimap<std::string, long long> jobsOf;  // value -> every job holding it
    std::unordered_map<long long, Printing> sent;            // of those, the jobs sent and not void
    try {
        c.Read([&] {
            jobsOf.clear();
            sent.clear();
            // The values' jobs from the index alone, then those jobs once each.
            ForEachChunk(c.db, "SELECT value, job_id FROM entries WHERE value IN (", asked.size(),
                         [&](std::size_t i) { return Bytes(asked[i]); },
                         [&](const QSqlQuery& row) { jobsOf.emplace(BytesOf(row.value(0)), row.value(1).toLongLong()); });
            std::vector<long long> jobs;
            {
                std::unordered_set<long long> seen;
                for (const auto& [value, job] : jobsOf)
                    if (seen.insert(job).second) jobs.push_back(job);
            }
            ForEachChunk(c.db, "SELECT id, started_utc, host FROM jobs WHERE state = 'sent' AND is_void = 0 AND id IN (",
                         jobs.size(), [&](std::size_t i) { return QVariant(static_cast<qlonglong>(jobs[i])); },
                         [&](const QSqlQuery& row) {
                             sent.emplace(row.value(0).toLongLong(), Printing{row.value(1).toString(), row.value(2).toString()});
                         });
        });
    } catch (const SqlFailure& failure) {
        throw JournalReadError(c.placeName, failure.what());
    }
    std::vector<PrintedValue> printed;
    for (const std::string& value : asked) {
        // The latest printing by its time as written (ISO 8601 in UTC sorts as text), then by job.
        const Printing* latest = nullptr;
        long long latestJob = 0;
        const auto [begin, end] = jobsOf.equal_range(value);
        for (auto at = begin; at != end; ++at) {
            const auto job = sent.find(at->second);
            if (job == sent.end()) continue;
            if (!latest || std::tie(job->second.when, job->first) > std::tie(latest->when, latestJob)) {
                latest = &job->second;
                latestJob = job->first;
            }
        }
        if (latest) printed.push_back({value, latestJob, Utc(latest->when), latest->host.toStdString()});
    }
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
