#include "BookmarkStore.h"

#include "Sql.h"

#include <QVariant>

namespace {

QVariantList keyValues(const PoemKey &key)
{
    return {key.dynastyNo, key.poetNo, key.poemNo};
}

} // namespace

QList<BookmarkStore::Row> BookmarkStore::list()
{
    // One join instead of a catalogue look-up per bookmark; the inner join leaves out
    // bookmarks whose poem is no longer in the catalogue.
    QSqlQuery q = Sql::run(QStringLiteral(
        "SELECT b.dynastyno, b.poetno, b.poemno, t.dynasty, t.poet, t.caption "
        "FROM bookmark b JOIN tsc t "
        "ON t.dynastyno = b.dynastyno AND t.poetno = b.poetno AND t.poemno = b.poemno "
        "ORDER BY b.id"));
    QList<Row> rows;
    while (q.next()) {
        rows.append({{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()},
                     q.value(3).toByteArray(),
                     q.value(4).toByteArray(),
                     q.value(5).toByteArray()});
    }
    return rows;
}

bool BookmarkStore::contains(const PoemKey &key)
{
    QSqlQuery q = Sql::run(QStringLiteral(
        "SELECT id FROM bookmark WHERE dynastyno = ? AND poetno = ? AND poemno = ? LIMIT 1"),
        keyValues(key));
    return q.next();
}

void BookmarkStore::add(const PoemKey &key)
{
    Sql::run(QStringLiteral(
        "INSERT INTO bookmark (dynastyno, poetno, poemno) VALUES (?, ?, ?)"), keyValues(key));
}

void BookmarkStore::remove(const PoemKey &key)
{
    Sql::run(QStringLiteral(
        "DELETE FROM bookmark WHERE dynastyno = ? AND poetno = ? AND poemno = ?"),
        keyValues(key));
}

void BookmarkStore::clear()
{
    Sql::run(QStringLiteral("DELETE FROM bookmark"));
}
