/*
 * Sorts poems into anthology and grade lists, stores each list as one row, and reads the rows
 * back. fill selects the poems whose memo mentions 选本 or 标签 and passes them through of to write; a
 * caller that holds the poems and their places can run of and write itself. The order that of
 * works out becomes the place numbers, which read sorts by. The ids of a list travel as one
 * comma-separated text.
 */
#include "db/CatalogueSelections.h"

#include "db/Sql.h"
#include "text/Prominence.h"
#include "text/SchoolGrade.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

// The position in the fixed list, or 6, one past its last index, for any other name, so unknown
// names sort together behind the known ones. The match is exact: the bare 唐诗三百首 ranks apart from
// those with a bracket.
int CatalogueSelections::anthologyRank(const QString &name)
{
    static const QStringList known{QStringLiteral("唐诗三百首（全唐诗本）"),
                                   QStringLiteral("唐诗三百首（蒙学本）"),
                                   QStringLiteral("唐诗三百首"),
                                   QStringLiteral("千家诗"),
                                   QStringLiteral("宋词三百首"),
                                   QStringLiteral("水墨唐诗")};
    const qsizetype at = known.indexOf(name);
    return at >= 0 ? int(at) : int(known.size());
}

QList<CatalogueSelections::Selection> CatalogueSelections::of(const QList<Poem> &poems)
{
    // An anthology's poems by place in its file; a grade's in running order.
    QHash<QString, QList<QPair<int, int>>> anthologies;
    QHash<QString, QList<int>> grades;
    for (const Poem &p : poems) {
        // Without known places the id stands in for the place, so the sort below puts such poems
        // into running order.
        if (!p.placesKnown) {
            for (const QString &name : Prominence::anthologiesOf(p.memo))
                anthologies[name].append({p.id, p.id});
        }
        for (const auto &place : p.places)
            anthologies[place.first].append({place.second, p.id});
        for (const QString &tag : Prominence::tagsOf(p.memo))
            if (SchoolGrade::isGrade(tag))
                grades[tag].append(p.id);
    }
    // Hash keys come in no fixed order; the name breaks ties between equal ranks and so makes the
    // result repeatable.
    QStringList names = anthologies.keys();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int ra = anthologyRank(a), rb = anthologyRank(b);
        return ra != rb ? ra < rb : a < b;
    });
    QList<Selection> result;
    for (const QString &name : std::as_const(names)) {
        QList<QPair<int, int>> listed = anthologies.value(name);
        // Stable, so poems that share a place stay in the order given.
        std::stable_sort(listed.begin(), listed.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        Selection s{Selection::Anthology, name, {}};
        for (const auto &l : std::as_const(listed))
            s.ids << l.second;
        result << s;
    }
    for (const QString &grade : SchoolGrade::ordered(grades.keys()))
        result << Selection{Selection::Grade, grade, grades.value(grade)};
    return result;
}

bool CatalogueSelections::write(const QString &connection, const QString &suffix,
                                const QList<Selection> &selections, QString *error)
{
    // One counter per kind, indexed by the enum's value: two anthologies and a grade get places 0,
    // 1 and 0.
    int place[2] = {0, 0};
    for (const Selection &s : selections) {
        QStringList ids;
        for (int id : s.ids)
            ids << QString::number(id);
        const QString statement =
            QStringLiteral(
                "INSERT INTO catalogue_selection%1 (kind, place, name, ids) VALUES (?, ?, ?, ?)")
                .arg(suffix);
        const QSqlQuery q =
            Sql::run(statement, {int(s.kind), place[s.kind]++, s.name, ids.join(QLatin1Char(','))},
                     connection);
        // The first failure ends the writing; rows inserted before it are not removed here.
        if (q.lastError().isValid() || !Sql::answered(q)) {
            if (error)
                *error = q.lastError().text() + QLatin1String("\n  ") + statement;
            return false;
        }
    }
    return true;
}

bool CatalogueSelections::fill(const QString &connection, const QString &suffix, QString *error)
{
    const QString statement =
        QStringLiteral("SELECT id, memo FROM poem%1 WHERE memo LIKE '%选本：%' "
                       "OR memo LIKE '%标签：%' ORDER BY id")
            .arg(suffix);
    QSqlQuery q = Sql::run(statement, {}, connection);
    if (q.lastError().isValid() || !Sql::answered(q)) {
        if (error)
            *error = q.lastError().text() + QLatin1String("\n  ") + statement;
        return false;
    }
    QList<Poem> poems;
    // placesKnown keeps its default of false, which makes of read the anthologies from the memo.
    while (q.next())
        poems.append({q.value(0).toInt(), {}, q.value(1).toString()});
    return write(connection, suffix, of(poems), error);
}

Reply<QList<CatalogueSelections::Selection>> CatalogueSelections::read(const QString &connection)
{
    // Anthology is 0, so sorting by kind puts the anthologies before the grades.
    QSqlQuery q = Sql::run(
        QStringLiteral("SELECT kind, name, ids FROM catalogue_selection ORDER BY kind, place"), {},
        connection);
    if (!Sql::answered(q))
        return {};
    QList<Selection> result;
    while (q.next()) {
        Selection s;
        s.kind = q.value(0).toInt() == Selection::Grade ? Selection::Grade : Selection::Anthology;
        s.name = q.value(1).toString();
        // Skipping empty parts keeps an empty text from turning into an id of 0.
        for (const QString &id : q.value(2).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            s.ids << id.toInt();
        result << s;
    }
    return result;
}
