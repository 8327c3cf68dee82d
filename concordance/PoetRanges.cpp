/*
 * Builds the table that turns a running number into its poet and dynasty without a further
 * statement. read() fetches one row per poet in order of first id, adds the character counts and
 * hands everything to of(), which groups the poets into dynasties. poetOf() then searches that
 * list by bisection, so it relies on the poets staying in id order.
 */
#include "concordance/PoetRanges.h"

#include "db/Sql.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

Reply<PoetRanges> PoetRanges::read(const QString &connection)
{
    // Column 5 is MIN(id), which gives the order by first id that poetOf() needs.
    QSqlQuery q = Sql::run(QStringLiteral("SELECT dynastyno, poetno, MIN(dynasty), MIN(poet), "
                                          "MIN(id), MAX(id) FROM tsc GROUP BY dynastyno, poetno "
                                          "ORDER BY 5"),
                           {}, connection);
    if (!Sql::answered(q))
        return {};
    if (q.lastError().isValid())
        return Reply<PoetRanges>::none();
    QList<Poet> poets;
    QList<QString> names;
    QSet<QString> seen;
    while (q.next()) {
        Poet p;
        p.dynastyno = q.value(0).toString();
        p.poetno = q.value(1).toString();
        p.poet = q.value(3).toString();
        p.first = q.value(4).toInt();
        p.last = q.value(5).toInt();
        // One name for each dynasty, taken at its first appearance; of() numbers the dynasties in
        // the same order and matches names to them by position.
        if (!seen.contains(p.dynastyno)) {
            names << q.value(2).toString();
            seen.insert(p.dynastyno);
        }
        poets << p;
    }
    // The summaries of an import before they counted characters lack the column: the rate
    // is then not known, and everything else is as it was.
    QSqlQuery han = Sql::run(QStringLiteral("SELECT dynastyno, poetno, han FROM catalogue_poet"),
                             {}, connection);
    if (!Sql::answered(han))
        return {};
    // Keyed by both codes with a control character between, so that "1" + "23" and "12" + "3" stay
    // apart.
    QHash<QString, qint64> counted;
    while (han.next())
        counted[han.value(0).toString() + QChar(0x1f) + han.value(1).toString()] +=
            han.value(2).toLongLong();
    for (Poet &p : poets)
        p.han = counted.value(p.dynastyno + QChar(0x1f) + p.poetno);
    return of(poets, names);
}

PoetRanges PoetRanges::of(const QList<Poet> &poets, const QList<QString> &dynastyNames)
{
    PoetRanges r;
    r.poetList = poets;
    QHash<QString, int> known;
    for (int i = 0; i < r.poetList.size(); ++i) {
        Poet &p = r.poetList[i];
        auto it = known.find(p.dynastyno);
        if (it == known.end()) {
            const int n = int(r.dynastyList.size());
            r.dynastyList.append({p.dynastyno, dynastyNames.value(n), {}});
            it = known.insert(p.dynastyno, n);
        }
        p.dynasty = *it;
        r.dynastyList[*it].poets << i;
    }
    return r;
}

// The last run starting at or before the id is the only candidate. With runs 1–10 and 15–20, id 12
// lands on the first run, lies past its end and gives -1.
int PoetRanges::poetOf(int id) const
{
    const auto it = std::upper_bound(poetList.cbegin(), poetList.cend(), id,
                                     [](int v, const Poet &p) { return v < p.first; });
    if (it == poetList.cbegin())
        return -1;
    const auto p = it - 1;
    return id <= p->last ? int(p - poetList.cbegin()) : -1;
}
