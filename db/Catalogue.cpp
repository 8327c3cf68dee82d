/*
 * Reads the catalogue of dynasties, poets and poems, their texts and the facts that go with them.
 * refresh() sets the stamp that steers the rest: with a stamp, lists and counts come from the
 * summary tables made by the import and some single answers are remembered; without one, they are
 * worked out from tsc and poem and nothing is remembered. A default Reply means that the server
 * did not answer, while a refused statement counts as an answer, which callers take as empty or as
 * a reason to try another source.
 */
#include "db/Catalogue.h"

#include "db/CatalogueSummary.h"
#include "db/CollectionFacts.h"
#include "db/DynastyEra.h"
#include "db/Sql.h"
#include "db/StoreQueries.h"
#include "text/SearchText.h"

#include <QVariant>

#include <algorithm>
#include <functional>

namespace {

// Column 0 is the code and column 1 the name; the order is the statement's. A refused statement
// has no rows, so it gives an empty list.
Reply<Catalogue::Entries> entries(QSqlQuery q)
{
    if (!Sql::answered(q))
        return {};
    Catalogue::Entries result;
    while (q.next())
        result.append({q.value(0).toString(), q.value(1).toString()});
    return result;
}

// Expects the id in column 0 and the poem's three codes from column 1 on, so a statement passed
// here must select them in that order.
Reply<Catalogue::Target> target(QSqlQuery q)
{
    return StoreQueries::first<Catalogue::Target>(std::move(q), [](const QSqlQuery &row) {
        return Catalogue::Target{row.value(0).toInt(), PoemKey::fromRow(row, 1)};
    });
}

// A list packed into one row by the import: the codes in column 0 and the names in
// column 1, each joined with the summary's separator. nullopt when the statement failed
// or the two do not match, so that the caller reads the catalogue itself.
std::optional<Catalogue::Entries> packed(QSqlQuery q)
{
    if (!q.isActive())
        return std::nullopt;
    // A statement that ran and found no row is a full answer: the list is empty, and the caller
    // need not look elsewhere.
    if (!q.next())
        return Catalogue::Entries();
    const QChar sep = CatalogueSummary::separator();
    const QString codes = q.value(0).toString();
    const QString names = q.value(1).toString();
    // Three codes have two separators between them, hence the + 1. Unequal counts would pair codes
    // with the wrong names, so the row is given up.
    const qsizetype count = codes.count(sep) + 1;
    if (names.count(sep) + 1 != count)
        return std::nullopt;
    // One pass over both, without a list of pieces in between: 陸游's list is 9,416 long.
    Catalogue::Entries result;
    result.reserve(count);
    qsizetype c = 0;
    qsizetype n = 0;
    // c and n are where the next piece starts in each text. With codes 01 and 02 around one
    // separator, c goes from 0 to 3; the second search finds no separator, so the last piece runs
    // to the end of the text.
    for (qsizetype i = 0; i < count; ++i) {
        qsizetype cEnd = codes.indexOf(sep, c);
        qsizetype nEnd = names.indexOf(sep, n);
        if (cEnd < 0)
            cEnd = codes.size();
        if (nEnd < 0)
            nEnd = names.size();
        result.append({codes.mid(c, cEnd - c), names.mid(n, nEnd - n)});
        c = cEnd + 1;
        n = nEnd + 1;
    }
    return result;
}

QString memoKey(const QStringList &codes)
{
    return codes.join(QChar(0x1f));
}

// Answers from the memo while the stamp and the codes are the same; otherwise runs the
// query and remembers its answer, unless the statement failed or there is no stamp.
template<typename Value>
Reply<Value> remembered(Catalogue::Memo<Value> &memo, const QString &stamp, const QString &key,
                        const std::function<QSqlQuery()> &query,
                        const std::function<Value(const QSqlQuery &)> &read)
{
    // A memo holds one answer, the latest. An empty stamp never matches, since without a version
    // nothing would tell that the answer is out of date.
    if (!stamp.isEmpty() && memo.stamp == stamp && memo.key == key)
        return memo.value;
    QSqlQuery q = query();
    if (!Sql::answered(q)) {
        memo = {};
        return {};
    }
    // No row leaves the value unset, and that is remembered as well, so repeating the question for
    // a poet without a biography sends no second statement.
    std::optional<Value> value;
    if (q.next())
        value = read(q);
    // A refused statement returns the unset value but does not enter the memo, so the next call
    // tries again.
    if (q.isActive() && !stamp.isEmpty())
        memo = {stamp, key, value};
    else
        memo = {};
    return value;
}

QString text0(const QSqlQuery &q)
{
    return q.value(0).toString();
}

int int0(const QSqlQuery &q)
{
    return q.value(0).toInt();
}

} // namespace

Catalogue::Catalogue(const StoreQueries &statements) : queries(statements) { }

Catalogue::Catalogue() : Catalogue(StoreQueries::indexed()) { }

void Catalogue::refresh()
{
    // Statements that do not use summaries keep the stamp empty, which turns off the memos as
    // well.
    if (!queries.summaries()) {
        stamp.clear();
        return;
    }
    QSqlQuery q = Sql::run(QStringLiteral("SELECT version FROM catalogue_info"));
    // The old stamp stays when the server is silent, so a lost connection does not switch the
    // readers to the statements over the full tables.
    if (!Sql::answered(q))
        return;
    // A missing table or an empty one leaves no stamp. A version that differs from the old one
    // makes every remembered answer miss, so no memo has to be cleared here.
    stamp = q.next() ? q.value(0).toString() : QString();
}

Reply<Catalogue::Entries> Catalogue::dynasties() const
{
    if (!stamp.isEmpty()) {
        QSqlQuery q = Sql::run(QStringLiteral(
            "SELECT dynastyno, dynasty FROM catalogue_dynasty ORDER BY era, dynastyno"));
        // Summaries of an import before the era rank: ranked here, as without summaries.
        if (!Sql::answered(q) || q.isActive())
            return entries(std::move(q));
    }
    const Reply<Entries> list = entries(
        Sql::run(QStringLiteral("SELECT DISTINCT dynastyno, dynasty FROM tsc ORDER BY dynastyno")));
    if (!list)
        return list;
    Entries ranked = *list;
    // A stable sort keeps the statement's dynastyno order among dynasties of equal rank, as ORDER
    // BY era, dynastyno does above.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Entry &a, const Entry &b) {
        return DynastyEra::rank(a.name) < DynastyEra::rank(b.name);
    });
    return ranked;
}

Reply<Catalogue::Entries> Catalogue::poets(const QString &dynastyNo) const
{
    // The distinct poets of a dynasty would be a scan of all its poems (275,000 for 宋);
    // the import keeps each dynasty's list in one row.
    if (!stamp.isEmpty()) {
        if (auto list = packed(
                Sql::run(QStringLiteral(
                             "SELECT poetnos, poets FROM catalogue_poet_list WHERE dynastyno = ?"),
                         {dynastyNo})))
            return *list;
        // Reached when the packed row could not be used: the same list, read one row per poet.
        return entries(Sql::run(
            QStringLiteral(
                "SELECT poetno, poet FROM catalogue_poet WHERE dynastyno = ? ORDER BY poetno"),
            {dynastyNo}));
    }
    // tsc has a row per poem, so a poet of 300 poems would come up 300 times without DISTINCT.
    return entries(
        Sql::run(QStringLiteral("SELECT DISTINCT poetno, poet FROM tsc WHERE dynastyno = ? "
                                "ORDER BY dynastyno, poetno"),
                 {dynastyNo}));
}

Reply<Catalogue::Entries> Catalogue::poems(const QString &dynastyNo, const QString &poetNo) const
{
    if (!stamp.isEmpty()) {
        // One row holds the whole list; 陸游 has about 9,400 poems.
        if (auto list =
                packed(Sql::run(QStringLiteral("SELECT poemnos, captions FROM catalogue_poem_list "
                                               "WHERE dynastyno = ? AND poetno = ?"),
                                {dynastyNo, poetNo})))
            return *list;
        // The import's catalogue is keyed by the three codes, so its rows of one poet are
        // distinct already, and leaving out DISTINCT saves a temporary table and a sort.
        return entries(
            Sql::run(QStringLiteral("SELECT poemno, caption FROM tsc "
                                    "WHERE dynastyno = ? AND poetno = ? ORDER BY poemno"),
                     {dynastyNo, poetNo}));
    }
    return entries(
        Sql::run(QStringLiteral(
                     "SELECT DISTINCT poemno, caption FROM tsc WHERE dynastyno = ? AND poetno = ? "
                     "ORDER BY dynastyno, poetno, poemno"),
                 {dynastyNo, poetNo}));
}

namespace {

Reply<Catalogue::Sizes> sizes(QSqlQuery q)
{
    if (!Sql::answered(q))
        return {};
    Catalogue::Sizes result;
    while (q.next())
        result.insert(q.value(0).toString(), {q.value(1).toInt(), q.value(2).toInt()});
    return result;
}

} // namespace

Reply<Catalogue::Sizes> Catalogue::dynastySizes() const
{
    if (!stamp.isEmpty()) {
        // catalogue_poet has a row per poet with the number of poems: two poets with 3 and 5 poems
        // give their dynasty 2 and 8.
        return sizes(Sql::run(QStringLiteral(
            "SELECT dynastyno, COUNT(*), SUM(poems) FROM catalogue_poet GROUP BY dynastyno")));
    }
    return sizes(Sql::run(QStringLiteral(
        "SELECT dynastyno, COUNT(DISTINCT poetno), COUNT(*) FROM tsc GROUP BY dynastyno")));
}

Reply<Catalogue::Sizes> Catalogue::poetSizes(const QString &dynastyNo) const
{
    if (!stamp.isEmpty()) {
        // The constant 1 fills the place where sizes() reads the number of poets.
        return sizes(Sql::run(
            QStringLiteral("SELECT poetno, 1, poems FROM catalogue_poet WHERE dynastyno = ?"),
            {dynastyNo}));
    }
    return sizes(Sql::run(QStringLiteral("SELECT poetno, 1, COUNT(*) FROM tsc WHERE dynastyno = ? "
                                         "GROUP BY poetno"),
                          {dynastyNo}));
}

namespace {

// Empty pieces are kept, so that a blank entry does not shift the ones after it. An empty text
// gives one empty piece, not none.
QStringList unpacked(const QString &packed)
{
    return packed.split(CatalogueSummary::separator());
}

// The normalized names of a packed list when they were made as the reader makes them.
QStringList normalizedOf(const QSqlQuery &q, int column, int versionColumn)
{
    // Names normalized by other rules could miss a search normalized by the present ones. The
    // empty list tells the caller that there are none to use.
    if (q.value(versionColumn).toString() != SearchText::version())
        return {};
    return unpacked(q.value(column).toString());
}

} // namespace

Reply<Catalogue::ListExtras> Catalogue::poetListExtras(const QString &dynastyNo) const
{
    // none() is an answer, that there are no extras, and differs from the default Reply returned
    // when the server is silent.
    if (stamp.isEmpty())
        return Reply<ListExtras>::none();
    QSqlQuery q = Sql::run(QStringLiteral("SELECT poems, normalized, normalization "
                                          "FROM catalogue_poet_list WHERE dynastyno = ?"),
                           {dynastyNo});
    if (!Sql::answered(q))
        return {};
    // Refused: the summaries of an import before they carried these.
    if (!q.isActive() || !q.next() || q.value(2).toString().isEmpty())
        return Reply<ListExtras>::none();
    ListExtras extras;
    // Each piece yields one number, 0 if it cannot be read as one, so positions in the packed text
    // are kept.
    const QStringList counts = unpacked(q.value(0).toString());
    extras.poems.reserve(counts.size());
    for (const QString &c : counts)
        extras.poems << c.toInt();
    extras.normalized = normalizedOf(q, 1, 2);
    return extras;
}

Reply<Catalogue::ListExtras> Catalogue::poemListExtras(const QString &dynastyNo,
                                                       const QString &poetNo) const
{
    if (stamp.isEmpty())
        return Reply<ListExtras>::none();
    // One normalization version covers both normalized columns, so they are used or left out
    // together; the plain openings are usable either way.
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT openings, normalized, normalized_openings, normalization "
                                "FROM catalogue_poem_list WHERE dynastyno = ? AND poetno = ?"),
                 {dynastyNo, poetNo});
    if (!Sql::answered(q))
        return {};
    if (!q.isActive() || !q.next() || q.value(3).toString().isEmpty())
        return Reply<ListExtras>::none();
    ListExtras extras;
    extras.openings = unpacked(q.value(0).toString());
    extras.normalized = normalizedOf(q, 1, 3);
    extras.normalizedOpenings = normalizedOf(q, 2, 3);
    return extras;
}

Reply<QHash<QString, QString>> Catalogue::openings(const QString &dynastyNo, const QString &poetNo,
                                                   const QStringList &poemNos) const
{
    QHash<QString, QString> result;
    // An empty IN () is not valid SQL, and no poems need no statement.
    if (poemNos.isEmpty())
        return result;
    // Values must follow the placeholders in the text: the length in the SELECT, the two codes,
    // then one per poem. Three poems make ?,?,? and six values.
    QVariantList values{openingLength, dynastyNo, poetNo};
    QStringList marks;
    for (const QString &no : poemNos) {
        values << no;
        marks << QStringLiteral("?");
    }
    QSqlQuery q = Sql::run(QStringLiteral("SELECT poemno, SUBSTRING(content, 1, ?) FROM poem "
                                          "WHERE dynastyno = ? AND poetno = ? AND poemno IN (%1)")
                               .arg(marks.join(QLatin1Char(','))),
                           values);
    if (!Sql::answered(q))
        return {};
    // Poems without a row are left out, so the hash can be smaller than the list asked for.
    while (q.next())
        result.insert(q.value(0).toString(), q.value(1).toString());
    return result;
}

Reply<QString> Catalogue::biography(const QString &dynastyNo, const QString &poetNo) const
{
    return remembered<QString>(
        biographyMemo, stamp, memoKey({dynastyNo, poetNo}),
        [&] {
            return Sql::run(
                QStringLiteral("SELECT content FROM poet WHERE dynastyno = ? AND poetno = ?"),
                {dynastyNo, poetNo});
        },
        text0);
}

Reply<QString> Catalogue::biographyTemplate() const
{
    // The row asked for is fixed, so the key can be constant; a new stamp is what makes a
    // remembered answer be read again.
    return remembered<QString>(
        templateMemo, stamp, QString(),
        [] {
            return Sql::run(
                QStringLiteral("SELECT content FROM poet WHERE dynastyno = ? AND poetno = ?"),
                {CollectionFacts::templateDynastyNo(), CollectionFacts::templatePoetNo()});
        },
        text0);
}

Reply<Catalogue::Text> Catalogue::poemText(const PoemKey &key) const
{
    return remembered<Text>(
        textMemo, stamp, memoKey({key.dynastyNo, key.poetNo, key.poemNo}),
        [&] {
            return Sql::run(QStringLiteral("SELECT content, memo FROM poem "
                                           "WHERE dynastyno = ? AND poetno = ? AND poemno = ?"),
                            key.values());
        },
        [](const QSqlQuery &q) {
            return Text{q.value(0).toString(), q.value(1).toString()};
        });
}

Reply<AnthologyTexts> Catalogue::anthologyTexts(const PoemKey &key) const
{
    // Not remembered: each call asks the server. A refused statement gives an empty list, as a
    // poem without such texts does.
    QSqlQuery q = Sql::run(QStringLiteral("SELECT source, title, content FROM anthology_text "
                                          "WHERE dynastyno = ? AND poetno = ? AND poemno = ? "
                                          "ORDER BY seq"),
                           key.values());
    if (!Sql::answered(q))
        return {};
    AnthologyTexts texts;
    while (q.next())
        texts.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return texts;
}

Reply<RepeatedPoems> Catalogue::repeats(const PoemKey &key) const
{
    // r is the poem asked for and o the others of its group. In a group with entries 1, 1 and 2, a
    // poem of entry 1 gets just the row of entry 2; rows of its own entry, itself included, are
    // left out. The join with tsc drops a repeat whose id is not in the catalogue.
    QSqlQuery q = Sql::run(
        QStringLiteral("SELECT o.id, o.dynastyno, o.poetno, o.poemno, t.caption, t.poet, "
                       "t.dynasty, o.corpus FROM repeat_poem r "
                       "JOIN repeat_poem o ON o.grp = r.grp AND o.entry <> r.entry "
                       "JOIN tsc t ON t.id = o.id "
                       "WHERE r.dynastyno = ? AND r.poetno = ? AND r.poemno = ? ORDER BY o.id"),
        key.values());
    if (!Sql::answered(q))
        return {};
    // A missing table is an answer: no repeats.
    RepeatedPoems poems;
    while (q.next())
        poems.append({q.value(0).toInt(), PoemKey::fromRow(q, 1), q.value(4).toString(),
                      q.value(5).toString(), q.value(6).toString(), q.value(7).toString()});
    return poems;
}

// Both statements must give the count, the lowest id and the highest id in the same order, as one
// reader serves both.
Reply<Catalogue::Totals> Catalogue::totals() const
{
    // An empty table gives NULL bounds, which read as 0.
    return StoreQueries::first<Totals>(
        Sql::run(stamp.isEmpty()
                     ? QStringLiteral("SELECT COUNT(*), MIN(id), MAX(id) FROM poem")
                     : QStringLiteral("SELECT poems, min_id, max_id FROM catalogue_info")),
        [](const QSqlQuery &q) {
            return Totals{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
        });
}

Reply<int> Catalogue::poetPoemCount(const QString &dynastyNo, const QString &poetNo) const
{
    if (!stamp.isEmpty()) {
        // A poet the summary does not know has no poems.
        return remembered<int>(
            countMemo, stamp, memoKey({dynastyNo, poetNo}),
            [&] {
                // MAX without GROUP BY gives one row even if no poet matches, and COALESCE turns
                // its NULL into 0, so the answer is 0 and not a missing value.
                return Sql::run(QStringLiteral("SELECT COALESCE(MAX(poems), 0) FROM catalogue_poet "
                                               "WHERE dynastyno = ? AND poetno = ?"),
                                {dynastyNo, poetNo});
            },
            int0);
    }
    return StoreQueries::first<int>(
        Sql::run(QStringLiteral("SELECT COUNT(*) FROM poem WHERE dynastyno = ? AND poetno = ?"),
                 {dynastyNo, poetNo}),
        int0);
}

Reply<int> Catalogue::poemId(const PoemKey &key) const
{
    // A key that is not in poem gives no value, rather than an id of 0.
    return remembered<int>(
        idMemo, stamp, memoKey({key.dynastyNo, key.poetNo, key.poemNo}),
        [&] {
            return Sql::run(
                QStringLiteral(
                    "SELECT id FROM poem WHERE dynastyno = ? AND poetno = ? AND poemno = ?"),
                key.values());
        },
        int0);
}

Reply<Catalogue::Target> Catalogue::at(int id) const
{
    // Exact id only: an id missing from the catalogue gives no target, and no neighbour is looked
    // for.
    return target(Sql::run(
        QStringLiteral("SELECT id, dynastyno, poetno, poemno FROM tsc WHERE id = ?"), {id}));
}

Reply<Catalogue::Target> Catalogue::before(int id) const
{
    // Which statement finds the neighbour depends on the StoreQueries given to the constructor,
    // here and in after().
    return queries.before(id);
}

Reply<Catalogue::Target> Catalogue::after(int id) const
{
    return queries.after(id);
}
