/*
 * Reads and changes the bookmarks, in which a poem is named by its three codes. Changes report
 * whether the statement was carried out, while the list readers return a Reply, whose default form
 * means that no answer came and so differs from an empty list. kept() and restore() belong
 * together: the rows must be read before clear() if they are to be put back with their ids.
 */
#include "db/BookmarkStore.h"

#include "db/Sql.h"
#include "db/StoreQueries.h"

#include <QStringList>
#include <QVariant>

// The reference is kept, not a copy, so the StoreQueries must outlive this store.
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
    // A statement that failed has no row either, so false does not prove that the poem has no
    // bookmark.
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
    // INSERT IGNORE succeeds in both cases: an affected row means the bookmark was added, none
    // that the unique key held it back.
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

QString BookmarkStore::keyText(const PoemKey &key)
{
    // The separator keeps the codes apart: 1, 23 and 12, 3 would otherwise both join to 123.
    return QStringList{key.dynastyNo, key.poetNo, key.poemNo}.join(QChar(0x1f));
}

Reply<QHash<QString, QString>> BookmarkStore::repeatedOpenings(int openingLength) const
{
    // The EXISTS part keeps a poem only if the same poet has another poem number under the same
    // caption.
    QSqlQuery q =
        Sql::run(QStringLiteral(
                     "SELECT b.dynastyno, b.poetno, b.poemno, SUBSTRING(p.content, 1, ?) "
                     "FROM bookmark b JOIN tsc t "
                     "ON t.dynastyno = b.dynastyno AND t.poetno = b.poetno AND t.poemno = b.poemno "
                     "JOIN poem p "
                     "ON p.dynastyno = b.dynastyno AND p.poetno = b.poetno AND p.poemno = b.poemno "
                     "WHERE EXISTS (SELECT 1 FROM tsc r WHERE r.dynastyno = t.dynastyno "
                     "AND r.poetno = t.poetno AND r.caption = t.caption AND r.poemno <> t.poemno)"),
                 {openingLength});
    if (!Sql::answered(q))
        return {};
    QHash<QString, QString> openings;
    while (q.next())
        openings.insert(keyText(PoemKey::fromRow(q, 0)), q.value(3).toString());
    return openings;
}

Reply<QList<BookmarkStore::Kept>> BookmarkStore::kept() const
{
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT id, dynastyno, poetno, poemno FROM bookmark ORDER BY id"));
    // Stricter than repeatedOpenings(): a refused statement gives no answer here, since an empty
    // list would pass for having nothing to restore.
    if (!Sql::answered(q) || !q.isActive())
        return {};
    QList<Kept> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), PoemKey::fromRow(q, 1)});
    return rows;
}

bool BookmarkStore::restore(const QList<Kept> &rows) const
{
    // VALUES without a tuple is not valid SQL.
    if (rows.isEmpty())
        return true;
    // Two rows make two tuples and eight values, each row's id first and then its codes, in the
    // order of the column list.
    QVariantList values;
    QStringList tuples;
    for (const Kept &row : rows) {
        values << row.id;
        values << row.key.values();
        tuples << QStringLiteral("(?, ?, ?, ?)");
    }
    return Sql::run(QStringLiteral("INSERT IGNORE INTO bookmark (id, dynastyno, poetno, poemno) "
                                   "VALUES %1")
                        .arg(tuples.join(QStringLiteral(", "))),
                    values)
        .isActive();
}
