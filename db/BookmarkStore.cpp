#include "BookmarkStore.h"

#include "QueryMode.h"
#include "Sql.h"

#include <QVariant>

namespace {

QVariantList keyValues(const PoemKey &key)
{
    return {key.dynastyNo, key.poetNo, key.poemNo};
}

} // namespace

namespace {

// The original form: the bookmarks, then one catalogue look-up for each.
QList<BookmarkStore::Row> literalList()
{
    QList<BookmarkStore::Row> rows;
    QSqlQuery q = Sql::run(QStringLiteral(
        "SELECT dynastyno, poetno, poemno FROM bookmark ORDER BY id"));
    while (q.next()) {
        const PoemKey key{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
        QSqlQuery names = Sql::run(QStringLiteral(
            "SELECT dynasty, poet, caption FROM tsc "
            "WHERE dynastyno = ? AND poetno = ? AND poemno = ?"),
            keyValues(key));
        if (names.next()) {
            rows.append({key, names.value(0).toByteArray(), names.value(1).toByteArray(),
                         names.value(2).toByteArray()});
        }
    }
    return rows;
}

} // namespace

QList<BookmarkStore::Row> BookmarkStore::list()
{
    if (QueryMode::literal())
        return literalList();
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
