#include "db/BookmarkStore.h"

#include "db/Sql.h"
#include "db/StoreQueries.h"

#include <QVariant>

BookmarkStore::BookmarkStore(const StoreQueries &statements) : queries(statements) { }

BookmarkStore::BookmarkStore() : BookmarkStore(StoreQueries::indexed()) { }

BookmarkStore::Row BookmarkStore::row(const QSqlQuery &q, int key, int names)
{
    return {PoemKey::fromRow(q, key), q.value(names).toString(), q.value(names + 1).toString(),
            q.value(names + 2).toString()};
}

Reply<QList<BookmarkStore::Row>> BookmarkStore::list() const
{
    return queries.bookmarks();
}

bool BookmarkStore::contains(const PoemKey &key) const
{
    QSqlQuery q = Sql::run(
        QStringLiteral(
            "SELECT id FROM bookmark WHERE dynastyno = ? AND poetno = ? AND poemno = ? LIMIT 1"),
        key.values());
    return q.next();
}

BookmarkStore::Added BookmarkStore::add(const PoemKey &key) const
{
    // The unique key on the three codes turns a second bookmark of the poem into no row.
    const QSqlQuery q = Sql::run(
        QStringLiteral("INSERT IGNORE INTO bookmark (dynastyno, poetno, poemno) VALUES (?, ?, ?)"),
        key.values());
    if (!q.isActive())
        return Added::Failed;
    return q.numRowsAffected() > 0 ? Added::NewRow : Added::Already;
}

bool BookmarkStore::remove(const PoemKey &key) const
{
    return Sql::run(QStringLiteral(
                        "DELETE FROM bookmark WHERE dynastyno = ? AND poetno = ? AND poemno = ?"),
                    key.values())
        .isActive();
}

bool BookmarkStore::clear() const
{
    return Sql::run(QStringLiteral("DELETE FROM bookmark")).isActive();
}
