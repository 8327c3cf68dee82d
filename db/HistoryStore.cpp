/*
 * Keeps the poems that were read as rows of the history table, each with an id, a poem key and a
 * time. The statements here that fetch whole entries select the same five columns first, in the
 * order that entry() unpacks. Stepping with before() and after() goes by id, while listed() sorts
 * by time. restore() takes entries in the form all() returns them, ids and times included.
 */
#include "db/HistoryStore.h"

#include "db/Sql.h"
#include "db/StoreQueries.h"

#include <QStringList>
#include <QVariant>

HistoryStore::HistoryStore(const StoreQueries &statements) : queries(statements) { }

HistoryStore::HistoryStore() : HistoryStore(StoreQueries::indexed()) { }

HistoryStore::Entry HistoryStore::entry(const QSqlQuery &row)
{
    // Column 0 is the id, 1 to 3 the poem key and 4 the time; a SELECT that feeds this must keep
    // that order and add further columns only after them.
    return {row.value(0).toInt(), PoemKey::fromRow(row, 1), row.value(4).toDateTime()};
}

Reply<HistoryStore::Entry> HistoryStore::newest() const
{
    return queries.newestHistory();
}

HistoryStore::Entry HistoryStore::add(const PoemKey &key) const
{
    // The time stamp is the column's default, the server's clock, read back by the id.
    // (Qt's driver leaves a prepared INSERT ... RETURNING's rows unread, and the connection
    // out of step.)
    const QSqlQuery q =
        Sql::run(QStringLiteral("INSERT INTO history (dynastyno, poetno, poemno) VALUES (?, ?, ?)"),
                 key.values());
    const QVariant id = q.isActive() ? q.lastInsertId() : QVariant();
    // A failed insert yields a default Entry, and no time is asked for.
    if (!id.isValid())
        return {};
    QSqlQuery time =
        Sql::run(QStringLiteral("SELECT history FROM history WHERE id = ?"), {id.toInt()});
    // The entry is made even when its time cannot be read: it is known by its id.
    return {id.toInt(), key, time.next() ? time.value(0).toDateTime() : QDateTime()};
}

Reply<HistoryStore::Bounds> HistoryStore::bounds() const
{
    // MIN and MAX give one row even for an empty table, with both values NULL, which toInt() turns
    // into 0 and 0.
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
    // Ids may have gaps, so the neighbour is searched for, not computed: with ids 3 and 7,
    // before(7) finds 3 and after(3) finds 7.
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
    // True means that the statement ran, so clearing an empty history succeeds too.
    return Sql::run(QStringLiteral("DELETE FROM history")).isActive();
}

Reply<HistoryStore::Entry> HistoryStore::at(int id) const
{
    return StoreQueries::first<Entry>(
        Sql::run(QStringLiteral(
                     "SELECT id, dynastyno, poetno, poemno, history FROM history WHERE id = ?"),
                 {id}),
        entry);
}

Reply<QList<HistoryStore::Entry>> HistoryStore::all() const
{
    QSqlQuery q = Sql::run(
        QStringLiteral("SELECT id, dynastyno, poetno, poemno, history FROM history ORDER BY id"));
    if (!Sql::answered(q) || !q.isActive())
        return {};
    QList<Entry> entries;
    while (q.next())
        entries.append(entry(q));
    return entries;
}

bool HistoryStore::restore(const QList<Entry> &entries) const
{
    // In batches: a history of years is long, and a statement has at most 65,535 values.
    constexpr qsizetype batch = 2000;
    // Five values a row make 10,000 for a full batch, well under the limit; 4,500 entries go as
    // 2,000, 2,000 and 500. An empty list sends nothing and returns true.
    for (qsizetype at = 0; at < entries.size(); at += batch) {
        QVariantList values;
        QStringList tuples;
        for (const Entry &e : entries.mid(at, batch)) {
            values << e.id;
            values << e.key.values();
            values << e.time;
            tuples << QStringLiteral("(?, ?, ?, ?, ?)");
        }
        // The first batch that fails ends the loop, and this method does not take back the batches
        // before it.
        if (!Sql::run(QStringLiteral("INSERT IGNORE INTO history "
                                     "(id, dynastyno, poetno, poemno, history) VALUES %1")
                          .arg(tuples.join(QStringLiteral(", "))),
                      values)
                 .isActive())
            return false;
    }
    return true;
}

Reply<QList<HistoryStore::Listed>> HistoryStore::listed() const
{
    // The LEFT JOIN keeps an entry whose poem has no row in tsc, with caption and poet empty.
    // Entries of the same time are ordered by id, the higher first.
    QSqlQuery q = Sql::run(QStringLiteral(
        "SELECT h.id, h.dynastyno, h.poetno, h.poemno, h.history, t.caption, t.poet "
        "FROM history h LEFT JOIN tsc t "
        "ON t.dynastyno = h.dynastyno AND t.poetno = h.poetno AND t.poemno = h.poemno "
        "ORDER BY h.history DESC, h.id DESC"));
    if (!Sql::answered(q) || !q.isActive())
        return {};
    QList<Listed> rows;
    while (q.next())
        rows.append({entry(q), q.value(5).toString(), q.value(6).toString()});
    return rows;
}
