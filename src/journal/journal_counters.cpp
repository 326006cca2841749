#include "journal/journal.h"

#include <QDateTime>
#include <QSqlQuery>

#include "journal/journal_connection.h"
#include "journal/journal_error.h"
#include "journal/process_identity.h"
#include "journal/sql_run.h"

NumberRange Journal::TakeNumbers(const std::string& counter, long long count) {
    JournalConnection& c = *connection_;
    if (count <= 0) throw JournalWriteError(c.placeName, "a count of numbers must be positive");
    const ProcessIdentity me = ThisProcess();
    NumberRange range;
    try {
        // The write lock (SQLite's BEGIN IMMEDIATE, PostgreSQL's row lock of the UPDATE) is
        // held from the read of the next number to the commit of the new one.
        c.WriteTransaction([&] {
            RunSql(c.db, "INSERT INTO counters (name, next_number) VALUES (?, 1) ON CONFLICT (name) DO NOTHING",
                   {Bytes(counter)});
            QSqlQuery next = RunSql(c.db, "UPDATE counters SET next_number = next_number + ? WHERE name = ? RETURNING next_number",
                                    {static_cast<qlonglong>(count), Bytes(counter)});
            if (!next.next()) throw SqlFailure("the counter vanished");
            range.counter = counter;
            range.count = count;
            range.first = next.value(0).toLongLong() - count;
            next.finish();
            QSqlQuery take = RunSql(c.db,
                                    "INSERT INTO number_takes (counter, first_number, count, taken_utc, host, pid,"
                                    " process_started, boot_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
                                    {Bytes(counter), static_cast<qlonglong>(range.first), static_cast<qlonglong>(count),
                                     QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs),
                                     QString::fromStdString(me.host), static_cast<qlonglong>(me.pid),
                                     QString::fromStdString(me.started), QString::fromStdString(me.boot)});
            if (!take.next()) throw SqlFailure("no number came back for the taking");
            range.take = take.value(0).toLongLong();
            take.finish();
        });
    } catch (const SqlFailure& failure) {
        throw JournalWriteError(c.placeName, failure.what());
    }
    return range;
}

std::vector<CounterState> Journal::Counters() {
    JournalConnection& c = *connection_;
    std::vector<CounterState> counters;
    try {
        c.Read([&] {
            counters.clear();
            QSqlQuery query = RunSql(c.db, "SELECT name, next_number FROM counters ORDER BY name");
            while (query.next()) counters.push_back({BytesOf(query.value(0)), query.value(1).toLongLong()});
        });
    } catch (const SqlFailure& failure) {
        throw JournalReadError(c.placeName, failure.what());
    }
    return counters;
}

std::vector<NumberTake> Journal::Takes(const std::string& counter) {
    JournalConnection& c = *connection_;
    std::vector<NumberTake> takes;
    try {
        c.Read([&] {
            takes.clear();
            QSqlQuery query = RunSql(
                c.db,
                "SELECT t.id, t.first_number, t.count, t.job_id, t.host, t.pid, t.process_started, t.boot_id,"
                " j.state, j.is_void, j.host, j.pid, j.process_started, j.boot_id"
                " FROM number_takes t LEFT JOIN jobs j ON j.id = t.job_id WHERE t.counter = ? ORDER BY t.first_number",
                {Bytes(counter)});
            while (query.next()) {
                NumberTake take;
                take.range = {query.value(0).toLongLong(), counter, query.value(1).toLongLong(), query.value(2).toLongLong()};
                const auto process = [&](int at) {
                    return ProcessIdentity{query.value(at).toString().toStdString(), query.value(at + 1).toLongLong(),
                                           query.value(at + 2).toString().toStdString(),
                                           query.value(at + 3).toString().toStdString()};
                };
                if (query.value(3).isNull()) {
                    // Taken for a job never recorded: void once the taker is gone.
                    take.state = ProcessHasEnded(process(4)) ? NumberTake::State::Void : NumberTake::State::Pending;
                } else {
                    take.job = query.value(3).toLongLong();
                    const QString state = query.value(8).toString();
                    const bool isVoid = query.value(9).toInt() != 0;
                    if (isVoid)
                        take.state = NumberTake::State::Void;
                    else if (state == "sent")
                        take.state = NumberTake::State::Issued;
                    else if (state == "sending" && !ProcessHasEnded(process(10)))
                        take.state = NumberTake::State::Pending;
                    else
                        take.state = NumberTake::State::Void;
                }
                takes.push_back(std::move(take));
            }
        });
    } catch (const SqlFailure& failure) {
        throw JournalReadError(c.placeName, failure.what());
    }
    return takes;
}
