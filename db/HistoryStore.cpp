#include "db/HistoryStore.h"

#include "db/BaselineQueries.h"
#include "db/QueryMode.h"
#include "db/Sql.h"

#include <QVariant>

namespace {

std::optional<HistoryStore::Entry> entry(QSqlQuery q)
{
    if (!q.next())
        return std::nullopt;
    return HistoryStore::Entry{q.value(0).toInt(), PoemKey::fromRow(q, 1), q.value(4).toDateTime()};
}

} // namespace

std::optional<HistoryStore::Entry> HistoryStore::newest()
{
    if (QueryMode::literal())
        return BaselineQueries::newestHistory();
    // Picks within one second share a time stamp; the later insert is the newer one.
    return entry(
        Sql::run(QStringLiteral("SELECT id, dynastyno, poetno, poemno, history FROM history "
                                "ORDER BY history DESC, id DESC LIMIT 1")));
}

int HistoryStore::add(const PoemKey &key, const QDateTime &time)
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

std::optional<HistoryStore::Bounds> HistoryStore::bounds()
{
    QSqlQuery q = Sql::run(QStringLiteral("SELECT MIN(id), MAX(id) FROM history"));
    if (!q.next())
        return std::nullopt;
    return Bounds{q.value(0).toInt(), q.value(1).toInt()};
}

bool HistoryStore::contains(int id, const QDateTime &time)
{
    if (QueryMode::literal())
        return BaselineQueries::historyContains(time);
    return Sql::run(QStringLiteral("SELECT id FROM history WHERE id = ?"), {id}).next();
}

std::optional<HistoryStore::Entry> HistoryStore::before(int id)
{
    return entry(
        Sql::run(QStringLiteral("SELECT id, dynastyno, poetno, poemno, history FROM history "
                                "WHERE id < ? ORDER BY id DESC LIMIT 1"),
                 {id}));
}

std::optional<HistoryStore::Entry> HistoryStore::after(int id)
{
    return entry(
        Sql::run(QStringLiteral("SELECT id, dynastyno, poetno, poemno, history FROM history "
                                "WHERE id > ? ORDER BY id LIMIT 1"),
                 {id}));
}

bool HistoryStore::clear()
{
    return Sql::run(QStringLiteral("DELETE FROM history")).isActive();
}
