/*
 * Fills the catalogue's summary tables from the tables tsc and poem, then adds what needs the
 * program's own text functions: character counts, first clauses and normalized names. A packed
 * list is one text with its entries joined by separator(); lists that belong together share
 * positions, so entry i of the codes, names, counts and openings is the same poet or poem. The
 * order of calls matters, since the later steps update rows that fillLists and fillCounts must
 * have inserted. The filling methods return false on failure and, where error is given, leave the
 * server's message and the statement in it.
 */
#include "db/CatalogueSummary.h"

#include "db/CatalogueSelections.h"
#include "db/DynastyEra.h"
#include "db/Sql.h"
#include "db/SqlFile.h"
#include "text/PoemText.h"
#include "text/SearchText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include <utility>

// Base names only: whoever works on a suffixed set has to append the suffix to each.
QStringList CatalogueSummary::tables()
{
    return {QStringLiteral("catalogue_dynasty"),   QStringLiteral("catalogue_poet"),
            QStringLiteral("catalogue_poet_list"), QStringLiteral("catalogue_poem_list"),
            QStringLiteral("catalogue_info"),      QStringLiteral("catalogue_selection")};
}

// With a suffix, CREATE TABLE IF NOT EXISTS becomes a plain CREATE TABLE on the suffixed name:
// _new turns catalogue_info into catalogue_info_new. Without the IF NOT EXISTS, a table left over
// under that name makes the statement fail instead of being filled a second time. An empty suffix
// returns the statements as the resource has them.
QStringList CatalogueSummary::createStatements(const QString &suffix)
{
    QStringList result = SqlFile::statements(QStringLiteral(":/lumo/db/extras.sql"));
    if (!suffix.isEmpty()) {
        static const QRegularExpression create(QStringLiteral("CREATE TABLE IF NOT EXISTS (\\w+)"));
        for (QString &statement : result)
            statement.replace(create, QStringLiteral("CREATE TABLE \\1") + suffix);
    }
    return result;
}

namespace {

// Runs the statements in order and stops at the first error, with the effects of the earlier ones
// left in place. lastValues are bound to the final statement alone, so a statement with
// placeholders has to stand last in its list.
bool runAll(const QString &connection, const QStringList &statements,
            const QVariantList &lastValues, QString *error)
{
    for (const QString &statement : statements) {
        // Compared by address, so an equal text earlier in the list is not taken for the last one.
        const bool last = &statement == &statements.last();
        QSqlQuery q = Sql::run(statement, last ? lastValues : QVariantList{}, connection);
        if (q.lastError().isValid()) {
            if (error)
                *error = q.lastError().text() + QLatin1String("\n  ") + statement.simplified();
            return false;
        }
    }
    return true;
}

// 陸游's poem list is about 250 kB, 宋's poet list about 100 kB.
const QString longLists = QStringLiteral("SET SESSION group_concat_max_len = 67108864");

} // namespace

// DynastyEra::sqlRank gives an SQL expression for the era column and puts the values for its
// placeholders into eraValues. As runAll binds values to a last statement only, the dynasty insert
// gets a call of its own.
bool CatalogueSummary::fillLists(const QString &connection, const QString &suffix, QString *error)
{
    const QString sep = QString(separator());
    QVariantList eraValues;
    const QString era = DynastyEra::sqlRank(QStringLiteral("d.dynasty"), eraValues);
    if (!runAll(connection,
                {QStringLiteral("INSERT INTO catalogue_dynasty%1 (dynastyno, dynasty, era) "
                                "SELECT d.dynastyno, d.dynasty, %2 "
                                "FROM (SELECT DISTINCT dynastyno, dynasty FROM tsc%1) d")
                     .arg(suffix, era)},
                eraValues, error))
        return false;
    // longLists goes first and on the same connection, because the setting lasts for the session;
    // under the server's much smaller default, GROUP_CONCAT would cut a long list short. Both
    // lists are ordered by poemno, which is what lines up code and caption by position.
    return runAll(
        connection,
        {longLists,
         QStringLiteral("INSERT INTO catalogue_poem_list%1 (dynastyno, poetno, poemnos, captions) "
                        "SELECT dynastyno, poetno, "
                        "GROUP_CONCAT(poemno ORDER BY poemno SEPARATOR '%2'), "
                        "GROUP_CONCAT(caption ORDER BY poemno SEPARATOR '%2') "
                        "FROM tsc%1 GROUP BY dynastyno, poetno")
             .arg(suffix, sep)},
        {}, error);
}

// The statements depend on their order: catalogue_poet_list is packed from the catalogue_poet rows
// inserted just before it, and the catalogue_info insert stands last because it has the
// placeholder for version. COALESCE turns the NULL that MIN and MAX give over an empty poem table
// into 0. A poet code that tsc has under two names gets two rows, each with the code's full count.
bool CatalogueSummary::fillCounts(const QString &connection, const QString &suffix,
                                  const QString &version, QString *error)
{
    const QString sep = QString(separator());
    return runAll(
        connection,
        {longLists,
         QStringLiteral(
             "INSERT INTO catalogue_poet%1 (dynastyno, poetno, poet, poems) "
             "SELECT t.dynastyno, t.poetno, t.poet, "
             "(SELECT COUNT(*) FROM poem%1 p WHERE p.dynastyno = t.dynastyno AND p.poetno = t.poetno) "
             "FROM (SELECT DISTINCT dynastyno, poetno, poet FROM tsc%1) t")
             .arg(suffix),
         QStringLiteral("INSERT INTO catalogue_poet_list%1 (dynastyno, poetnos, poets) "
                        "SELECT dynastyno, "
                        "GROUP_CONCAT(poetno ORDER BY poetno SEPARATOR '%2'), "
                        "GROUP_CONCAT(poet ORDER BY poetno SEPARATOR '%2') "
                        "FROM catalogue_poet%1 GROUP BY dynastyno")
             .arg(suffix, sep),
         QStringLiteral(
             "INSERT INTO catalogue_info%1 (version, poems, min_id, max_id) "
             "SELECT ?, COUNT(*), COALESCE(MIN(id), 0), COALESCE(MAX(id), 0) FROM poem%1")
             .arg(suffix)},
        {version}, error);
}

// The chain ends at the first step that fails. fillHanCounts updates catalogue_poet and fillExtras
// the packed lists, so both must come after the first two steps. The null counts make
// fillHanCounts work from the stored texts.
bool CatalogueSummary::fill(const QString &connection, const QString &suffix,
                            const QString &version, QString *error)
{
    return fillLists(connection, suffix, error) && fillCounts(connection, suffix, version, error)
        && fillHanCounts(connection, suffix, nullptr, error)
        && CatalogueSelections::fill(connection, suffix, error)
        && fillExtras(connection, suffix, error);
}

namespace {

bool failed(const QSqlQuery &q, const QString &statement, QString *error)
{
    if (!q.lastError().isValid())
        return false;
    // A statement of many rows is named by its start.
    if (error)
        *error = q.lastError().text() + QLatin1String("\n  ") + statement.simplified().left(160);
    return true;
}

// Rows of (key columns, extras columns) into a packed list table: the rows are there
// already and only their extras change, many rows to a statement.
// `lists` name the packed lists, which an insert must give and the update leaves.
bool updateRows(const QString &connection, const QString &table, const QStringList &keys,
                const QStringList &lists, const QStringList &columns,
                const QList<QVariantList> &rows, QString *error)
{
    // A row holds its key values and then the extras in the order of columns, with nothing for the
    // lists. The statement relies on a unique key over keys: the insert then collides with the
    // existing row, and just the UPDATE part takes effect. Without that collision it would add a
    // new row with empty lists.
    const QStringList all = keys + lists + columns;
    const int fixed = int(keys.size() + lists.size());
    QStringList updates;
    for (const QString &c : columns)
        updates << QStringLiteral("%1 = VALUES(%1)").arg(c);
    const QString tuple = QLatin1Char('(')
        + QStringList(all.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    constexpr qint64 batchBytes = 4 * 1024 * 1024;
    qsizetype at = 0;
    while (at < rows.size()) {
        QVariantList values;
        qint64 bytes = 0;
        int count = 0;
        // count == 0 lets a row larger than the byte limit through by itself, so each pass
        // advances. The size is tested before a row is added, so a batch may exceed 4 MiB by its
        // last row.
        while (at < rows.size() && (count == 0 || (bytes < batchBytes && count < 500))) {
            const QVariantList &row = rows.at(at++);
            for (int i = 0; i < int(keys.size()); ++i)
                values << row.at(i);
            // The lists themselves are there already; an update leaves them.
            for (int i = int(keys.size()); i < fixed; ++i)
                values << QString(QLatin1String(""));
            for (qsizetype i = keys.size(); i < row.size(); ++i) {
                // NOT NULL: an empty list is an empty text.
                const QString v = row.at(i).toString();
                values << (v.isNull() ? QString(QLatin1String("")) : v);
                // Three bytes per UTF-16 unit is the most that UTF-8 needs: a surrogate pair takes
                // four bytes for its two units.
                bytes += 3 * v.size();
            }
            ++count;
        }
        const QString statement =
            QStringLiteral("INSERT INTO %1 (%2) VALUES %3 ON DUPLICATE KEY UPDATE %4")
                .arg(table, all.join(QLatin1Char(',')),
                     QStringList(count, tuple).join(QLatin1Char(',')),
                     updates.join(QStringLiteral(", ")));
        if (failed(Sql::run(statement, values, connection), statement, error))
            return false;
    }
    return true;
}

// The text's first openingLength characters, as SUBSTRING counts them: a surrogate pair
// is one.
QString firstCharacters(const QString &text)
{
    // end counts UTF-16 units and n characters: after a surrogate pair and two ordinary characters
    // n is 3 and end is 4. A lone surrogate counts as one character, and a shorter text is
    // returned whole.
    qsizetype end = 0;
    for (int n = 0; n < CatalogueSummary::openingLength && end < text.size(); ++n)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size()
                && text.at(end + 1).isLowSurrogate()
            ? 2
            : 1;
    return text.left(end);
}

QStringList split(const QString &packed)
{
    // Empty parts are kept, since dropping one would shift the entries after it against the other
    // lists. An empty text gives one empty entry.
    return packed.split(CatalogueSummary::separator());
}

} // namespace

// The key of HanCounts. fillHanCounts takes it apart at the first separator, so dynastyno must not
// contain one.
QString CatalogueSummary::poetKey(const QString &dynastyno, const QString &poetno)
{
    return dynastyno + separator() + poetno;
}

// Sets han in catalogue_poet from given or, when that is null, from PoemText::hanCount summed over
// each poet's texts. A key that matches no row changes nothing and raises no error; a poet without
// a key keeps the han it had.
bool CatalogueSummary::fillHanCounts(const QString &connection, const QString &suffix,
                                     const HanCounts *given, QString *error)
{
    HanCounts counted;
    if (!given) {
        const QString statement =
            QStringLiteral("SELECT dynastyno, poetno, content FROM poem%1").arg(suffix);
        // Only where the texts are not at hand: a database filled by other means.
        QSqlQuery q = Sql::run(statement, {}, connection);
        if (failed(q, statement, error))
            return false;
        while (q.next())
            counted[poetKey(q.value(0).toString(), q.value(1).toString())] +=
                PoemText::hanCount(q.value(2).toString());
        given = &counted;
    }
    // A derived table of a few hundred poets to a statement, joined on the key.
    QList<QString> keys = given->keys();
    // Sorted, so the same counts make the same batches: 1200 keys go out as 500, 500 and 200.
    std::sort(keys.begin(), keys.end());
    constexpr qsizetype batch = 500;
    for (qsizetype at = 0; at < keys.size(); at += batch) {
        QStringList selects;
        QVariantList values;
        for (qsizetype i = at; i < std::min(at + batch, keys.size()); ++i) {
            const QString &key = keys.at(i);
            // The first SELECT names the columns for the join; in a UNION the later ones take
            // their names from it.
            selects << (i == at ? QStringLiteral("SELECT ? AS d, ? AS p, ? AS h")
                                : QStringLiteral("SELECT ?, ?, ?"));
            values << key.section(separator(), 0, 0) << key.section(separator(), 1)
                   << given->value(key);
        }
        const QString statement =
            QStringLiteral("UPDATE catalogue_poet%1 c JOIN (%2) v "
                           "ON c.dynastyno = v.d AND c.poetno = v.p SET c.han = v.h")
                .arg(suffix, selects.join(QStringLiteral(" UNION ALL ")));
        if (failed(Sql::run(statement, values, connection), statement, error))
            return false;
    }
    return true;
}

// The empty TextStart makes the openings come from the poem table.
bool CatalogueSummary::fillExtras(const QString &connection, const QString &suffix, QString *error)
{
    return fillPoemListExtras(connection, suffix, {}, error)
        && fillPoetListExtras(connection, suffix, error);
}

// Needs the rows of both catalogue_poet and catalogue_poet_list, so fillCounts must have run
// before it.
bool CatalogueSummary::fillPoetListExtras(const QString &connection, const QString &suffix,
                                          QString *error)
{
    const QChar sep = separator();
    const QString normalization = SearchText::version();

    // The poets' counts and normalized names, in the order of the packed lists.
    QString statement =
        QStringLiteral("SELECT dynastyno, poetno, poet, poems FROM catalogue_poet%1").arg(suffix);
    QSqlQuery q = Sql::run(statement, {}, connection);
    if (failed(q, statement, error))
        return false;
    // The name is part of the key because catalogue_poet holds a row for each distinct code and
    // name.
    QHash<QString, int> counts;
    while (q.next())
        counts.insert(q.value(0).toString() + sep + q.value(1).toString() + sep
                          + q.value(2).toString(),
                      q.value(3).toInt());
    statement =
        QStringLiteral("SELECT dynastyno, poetnos, poets FROM catalogue_poet_list%1").arg(suffix);
    q = Sql::run(statement, {}, connection);
    if (failed(q, statement, error))
        return false;
    QList<QVariantList> poetRows;
    while (q.next()) {
        const QString dynastyno = q.value(0).toString();
        const QStringList codes = split(q.value(1).toString());
        const QStringList names = split(q.value(2).toString());
        QStringList poems;
        // The counts follow the list's codes, not the order in which catalogue_poet returned its
        // rows: codes with 3 and 12 poems give 3 and 12 joined by the separator. A poet that is
        // not found counts 0, which keeps the later positions in line.
        for (qsizetype i = 0; i < codes.size(); ++i)
            poems << QString::number(
                counts.value(dynastyno + sep + codes.at(i) + sep + names.value(i)));
        // The key first, then values in the order of the columns named in the updateRows call; a
        // change to one needs the same change in the other.
        poetRows.append(
            {dynastyno, poems.join(sep), SearchText::normalizeAll(names).join(sep), normalization});
    }
    if (!updateRows(connection, QStringLiteral("catalogue_poet_list") + suffix,
                    {QStringLiteral("dynastyno")},
                    {QStringLiteral("poetnos"), QStringLiteral("poets")},
                    {QStringLiteral("poems"), QStringLiteral("normalized"),
                     QStringLiteral("normalization")},
                    poetRows, error))
        return false;
    return true;
}

namespace {

// One poet's list of poems, split.
struct PoemList
{
    QString dynastyno;
    QString poetno;
    // codes and captions run in parallel: a position means the same poem in both, and repeated
    // holds such positions.
    QStringList codes;
    QStringList captions;
    QList<qsizetype> repeated; // positions whose caption stands more than once
};

// The extras of some poets' lists, into their rows.
bool fillPoemLists(const QString &connection, const QString &suffix,
                   const CatalogueSummary::TextStart &start, const QList<PoemList> &lists,
                   QString *error)
{
    // Works in three passes: gather the openings of repeated captions, lay the captions and
    // openings of all lists end to end for normalizing, then cut the result back into rows. If
    // start is set it supplies the texts, and the poem table is not read.
    const QChar sep = CatalogueSummary::separator();
    const int openingLength = CatalogueSummary::openingLength;
    const QString normalization = SearchText::version();
    // The start of each such poem's text, as the list would read it (Catalogue::openings):
    // by key, the poets of many lists to a statement.
    QHash<QString, QString> openings;
    QStringList conditions;
    // SUBSTRING's length is the first placeholder of the select, so openingLength has to lead the
    // values, here and after each reset in readOpenings.
    QVariantList values{openingLength};
    // Reads the openings for the conditions gathered so far and clears them for the next batch.
    // With none gathered it succeeds without a statement, as in the final call when start gave the
    // texts or no caption repeats.
    const auto readOpenings = [&] {
        if (conditions.isEmpty())
            return true;
        const QString select =
            QStringLiteral("SELECT dynastyno, poetno, poemno, SUBSTRING(content, 1, ?) "
                           "FROM poem%1 WHERE %2")
                .arg(suffix, conditions.join(QStringLiteral(" OR ")));
        QSqlQuery o = Sql::run(select, values, connection);
        if (failed(o, select, error))
            return false;
        while (o.next())
            openings.insert(o.value(0).toString() + sep + o.value(1).toString() + sep
                                + o.value(2).toString(),
                            PoemText::firstClause(o.value(3).toString()));
        conditions.clear();
        values = {openingLength};
        return true;
    };
    for (const PoemList &l : std::as_const(lists)) {
        if (l.repeated.isEmpty())
            continue;
        if (start) {
            // The supplied text is cut to openingLength characters just as the select cuts it, so
            // both sources lead to the same first clause.
            for (const qsizetype i : l.repeated) {
                const QString code = l.codes.value(i);
                openings.insert(
                    l.dynastyno + sep + l.poetno + sep + code,
                    PoemText::firstClause(firstCharacters(start(l.dynastyno, l.poetno, code))));
            }
            continue;
        }
        values << l.dynastyno << l.poetno;
        for (const qsizetype i : l.repeated)
            values << l.codes.value(i);
        conditions
            << QStringLiteral("(dynastyno = ? AND poetno = ? AND poemno IN (%1))")
                   .arg(QStringList(l.repeated.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        // Tested after a whole list has been added, so one poet's condition stays in one statement
        // and the count may pass 10000. What remains is read after the loop.
        if (values.size() > 10000 && !readOpenings())
            return false;
    }
    if (!readOpenings())
        return false;

    // All the lists' texts normalized at once: one call spreads them over the cores.
    QList<QVariantList> poemRows;
    QStringList texts;
    QList<qsizetype> sizes;
    for (const PoemList &l : std::as_const(lists)) {
        // One entry per poem, left empty where the caption is unique or no text was found, so
        // positions survive the join: three poems with unique captions give just two separators.
        QStringList opening(l.codes.size());
        const QString prefix = l.dynastyno + sep + l.poetno + sep;
        for (const qsizetype i : l.repeated)
            opening[i] = openings.value(prefix + l.codes.value(i));
        texts << l.captions << opening;
        sizes << l.captions.size();
        poemRows.append({l.dynastyno, l.poetno, opening.join(sep)});
    }
    const QStringList normalized = SearchText::normalizeAll(texts);
    // Each list takes 2n entries, n captions followed by n openings. With lists of 3 and 2 poems
    // the second starts at 6, its captions at 6 and 7 and its openings at 8 and 9. The step is
    // right only while a list has as many codes as captions.
    qsizetype at = 0;
    for (qsizetype r = 0; r < poemRows.size(); ++r) {
        const qsizetype n = sizes.at(r);
        poemRows[r] << normalized.mid(at, n).join(sep) << normalized.mid(at + n, n).join(sep)
                    << normalization;
        at += 2 * n;
    }
    return updateRows(connection, QStringLiteral("catalogue_poem_list") + suffix,
                      {QStringLiteral("dynastyno"), QStringLiteral("poetno")},
                      {QStringLiteral("poemnos"), QStringLiteral("captions")},
                      {QStringLiteral("openings"), QStringLiteral("normalized"),
                       QStringLiteral("normalized_openings"), QStringLiteral("normalization")},
                      poemRows, error);
}

} // namespace

// Needs the rows that fillLists inserted. Shares are written one after another, so a failure
// leaves the extras of the earlier shares in the table.
bool CatalogueSummary::fillPoemListExtras(const QString &connection, const QString &suffix,
                                          const TextStart &start, QString *error)
{
    QString statement;
    QSqlQuery q;

    statement = QStringLiteral("SELECT dynastyno, poetno, poemnos, captions "
                               "FROM catalogue_poem_list%1")
                    .arg(suffix);
    q = Sql::run(statement, {}, connection);
    if (failed(q, statement, error))
        return false;
    // The lists as the server packs them, one text per list, split a share at a time:
    // split, opened and normalized all at once they took some 540 MB at four times the
    // collection, on top of the import's own rows.
    struct Packed
    {
        QString dynastyno;
        QString poetno;
        QString codes;
        QString captions;
    };
    QList<Packed> packed;
    while (q.next())
        packed.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString()});
    // Lets go of the select's result, which packed now holds a copy of, before the shares are
    // worked.
    q = QSqlQuery();
    // Enough poems to a share that normalizeAll still spreads them over the cores.
    constexpr qsizetype sharePoems = 65536;
    qsizetype next = 0;
    while (next < packed.size()) {
        QList<PoemList> lists;
        qsizetype poems = 0;
        // The limit is tested before a list is taken, so a poet's list stays whole and a share can
        // pass 65536 poems by its last list.
        while (next < packed.size() && poems < sharePoems) {
            // Moving the entry out of packed lets its texts be freed at the end of this pass, so
            // the packed lists shrink as the shares go on.
            Packed p = std::exchange(packed[next++], Packed());
            PoemList l{p.dynastyno, p.poetno, split(p.codes), split(p.captions), {}};
            // As the reader's list tells them (CatalogueList::repeated): the caption exactly.
            QHash<QString, int> seen;
            // Counting has to finish before marking, because the first of several equal captions
            // is marked too: 甲, 乙, 甲 gives positions 0 and 2.
            for (const QString &c : std::as_const(l.captions))
                ++seen[c];
            for (qsizetype i = 0; i < l.captions.size(); ++i)
                if (seen.value(l.captions.at(i)) > 1)
                    l.repeated << i;
            poems += l.codes.size();
            lists.append(std::move(l));
        }
        if (!fillPoemLists(connection, suffix, start, lists, error))
            return false;
    }
    return true;
}
