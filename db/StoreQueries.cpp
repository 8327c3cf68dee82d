#include "db/StoreQueries.h"

#include "db/Sql.h"

#include <QVariant>

namespace {

Reply<Catalogue::Target> target(QSqlQuery q)
{
    return StoreQueries::first<Catalogue::Target>(std::move(q), [](const QSqlQuery &row) {
        return Catalogue::Target{row.value(0).toInt(), PoemKey::fromRow(row, 1)};
    });
}

} // namespace

StoreQueries::~StoreQueries() = default;

const StoreQueries &StoreQueries::indexed()
{
    static const StoreQueries queries;
    return queries;
}

bool StoreQueries::summaries() const
{
    return true;
}

// The nearest ids as range scans of the id index, instead of an aggregate over the
// difference "id - X", which no index can serve.
Reply<Catalogue::Target> StoreQueries::before(int id) const
{
    return target(Sql::run(QStringLiteral("SELECT id, dynastyno, poetno, poemno FROM tsc "
                                          "WHERE id < ? ORDER BY id DESC LIMIT 1"),
                           {id}));
}

Reply<Catalogue::Target> StoreQueries::after(int id) const
{
    return target(Sql::run(
        QStringLiteral(
            "SELECT id, dynastyno, poetno, poemno FROM tsc WHERE id > ? ORDER BY id LIMIT 1"),
        {id}));
}

Reply<QList<BookmarkStore::Row>> StoreQueries::bookmarks() const
{
    // One join instead of a catalogue look-up per bookmark; the inner join leaves out
    // bookmarks whose poem has left the catalogue.
    QSqlQuery q = Sql::run(QStringLiteral(
        "SELECT b.dynastyno, b.poetno, b.poemno, t.dynasty, t.poet, t.caption "
        "FROM bookmark b JOIN tsc t "
        "ON t.dynastyno = b.dynastyno AND t.poetno = b.poetno AND t.poemno = b.poemno "
        "ORDER BY b.id"));
    if (!Sql::answered(q))
        return {};
    QList<BookmarkStore::Row> rows;
    while (q.next())
        rows.append(BookmarkStore::row(q, 0, 3));
    return rows;
}

Reply<HistoryStore::Entry> StoreQueries::newestHistory() const
{
    // Picks within one second share a time stamp; the later insert is the newer one.
    return first<HistoryStore::Entry>(
        Sql::run(QStringLiteral("SELECT id, dynastyno, poetno, poemno, history FROM history "
                                "ORDER BY history DESC, id DESC LIMIT 1")),
        HistoryStore::entry);
}

Reply<bool> StoreQueries::historyContains(int id, const QDateTime &) const
{
    QSqlQuery q = Sql::run(QStringLiteral("SELECT id FROM history WHERE id = ?"), {id});
    if (!Sql::answered(q))
        return {};
    return q.next();
}
