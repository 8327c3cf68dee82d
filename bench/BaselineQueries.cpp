/*
 * Answers the reader's questions with plain statements, as a yardstick for the reader's own forms.
 * Neighbouring poems are found through step, bookmarks one look-up at a time, history entries by
 * sorting or by time. Where a method checks a statement itself, failure gives an empty Reply, kept
 * apart from an answer that holds no rows.
 */
#include "bench/BaselineQueries.h"

#include "db/Sql.h"

#include <QVariant>

namespace {

Reply<Catalogue::Target> step(int id, bool down)
{
    // Works on distances from id. With ids 3, 5 and 9 and a start at 5 the distances are -2, 0 and
    // 4: going down, the largest below zero is -2, which the second statement turns back into id
    // 3; going up it is 4, so id 9.
    QSqlQuery a = Sql::run(down ? QStringLiteral("SELECT MAX(id - ?) FROM tsc WHERE id - ? < 0")
                                : QStringLiteral("SELECT MIN(id - ?) FROM tsc WHERE id - ? > 0"),
                           {id, id});
    if (!Sql::answered(a))
        return {};
    if (!a.next())
        return Reply<Catalogue::Target>::none();
    return StoreQueries::first<Catalogue::Target>(
        Sql::run(QStringLiteral("SELECT id, dynastyno, poetno, poemno FROM tsc WHERE id - ? = ?"),
                 {id, a.value(0).toInt()}),
        [](const QSqlQuery &q) {
            return Catalogue::Target{q.value(0).toInt(), PoemKey::fromRow(q, 1)};
        });
}

} // namespace

bool BaselineQueries::summaries() const
{
    return false;
}

Reply<Catalogue::Target> BaselineQueries::before(int id) const
{
    return step(id, true);
}

Reply<Catalogue::Target> BaselineQueries::after(int id) const
{
    return step(id, false);
}

Reply<QList<BookmarkStore::Row>> BaselineQueries::bookmarks() const
{
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT dynastyno, poetno, poemno FROM bookmark ORDER BY id"));
    if (!Sql::answered(q))
        return {};
    QList<BookmarkStore::Row> rows;
    while (q.next()) {
        const PoemKey key = PoemKey::fromRow(q, 0);
        QSqlQuery names =
            Sql::run(QStringLiteral("SELECT dynastyno, poetno, poemno, dynasty, poet, "
                                    "caption FROM tsc "
                                    "WHERE dynastyno = ? AND poetno = ? AND poemno = ?"),
                     key.values());
        if (!Sql::answered(names))
            return {};
        // A bookmark whose poem the catalogue lacks is left out. The key sits in columns 0 to 2,
        // the names from 3 on.
        if (names.next())
            rows.append(BookmarkStore::row(names, 0, 3));
    }
    return rows;
}

Reply<HistoryStore::Entry> BaselineQueries::newestHistory() const
{
    // No LIMIT: the server is asked for the whole history in order, though one entry is used.
    return first<HistoryStore::Entry>(
        Sql::run(QStringLiteral(
            "SELECT id, dynastyno, poetno, poemno, history FROM history ORDER BY history DESC")),
        HistoryStore::entry);
}

Reply<bool> BaselineQueries::historyContains(int, const QDateTime &time) const
{
    QSqlQuery q = Sql::run(QStringLiteral("SELECT id FROM history WHERE history = ?"), {time});
    if (!Sql::answered(q))
        return {};
    return q.next();
}
