/*
 * Reads neighbouring poems, bookmarks and history with plain statements, each run afresh with
 * nothing kept between calls. before() and after() share step(), which first finds the distance to
 * the neighbour and then the row at that distance. Poems are identified by the three code columns,
 * which PoemKey::fromRow() reads from a given column on.
 */
#include "db/BaselineQueries.h"

#include "db/Sql.h"

#include <QVariant>

namespace {

std::optional<Catalogue::Target> step(int id, bool down)
{
    // Works with signed distances. From id 10 among 7, 9, 10 and 12, going down takes the largest
    // negative one, -1, and going up the smallest positive one, 2; the second statement then finds
    // 9 or 12. Because the arithmetic is on the column, a plain index on id cannot narrow either
    // search.
    QSqlQuery a = Sql::run(down ? QStringLiteral("SELECT MAX(id - ?) FROM tsc WHERE id - ? < 0")
                                : QStringLiteral("SELECT MIN(id - ?) FROM tsc WHERE id - ? > 0"),
                           {id, id});
    if (!a.next())
        return std::nullopt;
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT id, dynastyno, poetno, poemno FROM tsc WHERE id - ? = ?"),
                 {id, a.value(0).toInt()});
    if (!q.next())
        return std::nullopt;
    return Catalogue::Target{q.value(0).toInt(), PoemKey::fromRow(q, 1)};
}

} // namespace

std::optional<Catalogue::Target> BaselineQueries::before(int id)
{
    return step(id, true);
}

std::optional<Catalogue::Target> BaselineQueries::after(int id)
{
    return step(id, false);
}

QList<BookmarkStore::Row> BaselineQueries::bookmarks()
{
    QList<BookmarkStore::Row> rows;
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT dynastyno, poetno, poemno FROM bookmark ORDER BY id"));
    // One further statement for each bookmark, so the cost grows with their number. A bookmark
    // whose poem is not in tsc is left out, and the others keep the order of their bookmark ids.
    while (q.next()) {
        const PoemKey key = PoemKey::fromRow(q, 0);
        QSqlQuery names =
            Sql::run(QStringLiteral("SELECT dynasty, poet, caption FROM tsc "
                                    "WHERE dynastyno = ? AND poetno = ? AND poemno = ?"),
                     key.values());
        if (names.next()) {
            rows.append({key, names.value(0).toByteArray(), names.value(1).toByteArray(),
                         names.value(2).toByteArray()});
        }
    }
    return rows;
}

std::optional<HistoryStore::Entry> BaselineQueries::newestHistory()
{
    // The statement has no limit: the server sorts the whole history and only the first row is
    // read. Between entries of the same time, which comes first is not defined.
    QSqlQuery q = Sql::run(QStringLiteral(
        "SELECT id, dynastyno, poetno, poemno, history FROM history ORDER BY history DESC"));
    if (!q.next())
        return std::nullopt;
    return HistoryStore::Entry{q.value(0).toInt(), PoemKey::fromRow(q, 1), q.value(4).toDateTime()};
}

bool BaselineQueries::historyContains(const QDateTime &time)
{
    // Matches the exact time only. A statement that fails has no row either and also gives false.
    return Sql::run(QStringLiteral("SELECT id FROM history WHERE history = ?"), {time}).next();
}
