#include "db/HistoryStore.h"

#include "db/Sql.h"
#include "db/StoreQueries.h"

#include <QVariant>

HistoryStore::HistoryStore(const StoreQueries &statements) : queries(statements) { }

HistoryStore::HistoryStore() : HistoryStore(StoreQueries::indexed()) { }

HistoryStore::Entry HistoryStore::entry(const QSqlQuery &row)
{
    return {row.value(0).toInt(), PoemKey::fromRow(row, 1), row.value(4).toDateTime()};
}

Reply<HistoryStore::Entry> HistoryStore::newest() const
{
    return queries.newestHistory();
}

HistoryStore::Entry HistoryStore::add(const PoemKey &key) const
{
    // The time stamp is the column's default, the server's clock, read back by the id.
    // (Qt's driver leaves a prepared INSERT ... RETURNING's rows unread, and the connection
    // out of step.)
    const QSqlQuery q =
        Sql::run(QStringLiteral("INSERT INTO history (dynastyno, poetno, poemno) VALUES (?, ?, ?)"),
                 key.values());
    const QVariant id = q.isActive() ? q.lastInsertId() : QVariant();
    if (!id.isValid())
        return {};
    QSqlQuery time =
        Sql::run(QStringLiteral("SELECT history FROM history WHERE id = ?"), {id.toInt()});
    // The entry is made even when its time cannot be read: it is known by its id.
    return {id.toInt(), key, time.next() ? time.value(0).toDateTime() : QDateTime()};
}

Reply<HistoryStore::Bounds> HistoryStore::bounds() const
{
    return StoreQueries::first<Bounds>(
        Sql::run(QStringLiteral("SELECT MIN(id), MAX(id) FROM history")), [](const QSqlQuery &q) {
            return Bounds{q.value(0).toInt(), q.value(1).toInt()};
        });
}

Reply<bool> HistoryStore::contains(int id, const QDateTime &time) const
{
    return queries.historyContains(id, time);
}

Reply<HistoryStore::Entry> HistoryStore::before(int id) const
{
    return StoreQueries::first<Entry>(
        Sql::run(QStringLiteral("SELECT id, dynastyno, poetno, poemno, history FROM history "
                                "WHERE id < ? ORDER BY id DESC LIMIT 1"),
                 {id}),
        entry);
}

Reply<HistoryStore::Entry> HistoryStore::after(int id) const
{
    return StoreQueries::first<Entry>(
        Sql::run(QStringLiteral("SELECT id, dynastyno, poetno, poemno, history FROM history "
                                "WHERE id > ? ORDER BY id LIMIT 1"),
                 {id}),
        entry);
}

bool HistoryStore::clear() const
{
    return Sql::run(QStringLiteral("DELETE FROM history")).isActive();
}
