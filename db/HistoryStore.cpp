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

int HistoryStore::add(const PoemKey &key, const QDateTime &time) const
{
    QSqlQuery q = Sql::run(
        QStringLiteral(
            "INSERT INTO history (dynastyno, poetno, poemno, history) VALUES (?, ?, ?, ?)"),
        key.values() << time);
    if (!q.isActive())
        return -1;
    const QVariant id = q.lastInsertId();
    return id.isValid() ? id.toInt() : -1;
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
