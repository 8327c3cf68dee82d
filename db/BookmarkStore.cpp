#include "db/BookmarkStore.h"

#include "db/BaselineQueries.h"
#include "db/QueryMode.h"
#include "db/Sql.h"

#include <QVariant>

QList<BookmarkStore::Row> BookmarkStore::list()
{
    if (QueryMode::literal())
        return BaselineQueries::bookmarks();
    // One join instead of a catalogue look-up per bookmark; the inner join leaves out
    // bookmarks whose poem is no longer in the catalogue.
    QSqlQuery q = Sql::run(QStringLiteral(
        "SELECT b.dynastyno, b.poetno, b.poemno, t.dynasty, t.poet, t.caption "
        "FROM bookmark b JOIN tsc t "
        "ON t.dynastyno = b.dynastyno AND t.poetno = b.poetno AND t.poemno = b.poemno "
        "ORDER BY b.id"));
    QList<Row> rows;
    while (q.next()) {
        rows.append({PoemKey::fromRow(q, 0), q.value(3).toByteArray(), q.value(4).toByteArray(),
                     q.value(5).toByteArray()});
    }
    return rows;
}

bool BookmarkStore::contains(const PoemKey &key)
{
    QSqlQuery q = Sql::run(
        QStringLiteral(
            "SELECT id FROM bookmark WHERE dynastyno = ? AND poetno = ? AND poemno = ? LIMIT 1"),
        key.values());
    return q.next();
}

BookmarkStore::Added BookmarkStore::add(const PoemKey &key)
{
    // The unique key on the three codes turns a second bookmark of the poem into no row.
    const QSqlQuery q = Sql::run(
        QStringLiteral("INSERT IGNORE INTO bookmark (dynastyno, poetno, poemno) VALUES (?, ?, ?)"),
        key.values());
    if (!q.isActive())
        return Added::Failed;
    return q.numRowsAffected() > 0 ? Added::NewRow : Added::Already;
}

bool BookmarkStore::remove(const PoemKey &key)
{
    return Sql::run(QStringLiteral(
                        "DELETE FROM bookmark WHERE dynastyno = ? AND poetno = ? AND poemno = ?"),
                    key.values())
        .isActive();
}

bool BookmarkStore::clear()
{
    return Sql::run(QStringLiteral("DELETE FROM bookmark")).isActive();
}
