#include "search/PoemSearch.h"

#include "db/Sql.h"
#include "db/SqlFailure.h"
#include "search/GroongaCommand.h"
#include "search/SearchIndex.h"
#include "text/PoemText.h"
#include "text/Prominence.h"
#include "text/SearchText.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// A page skips the poems of the groups before and the known poems outside their table; it
// asks for a few more than it needs, so that one statement mostly fills it.
constexpr int minFetch = 50;

// The most hits a table gives to readAll(): a table with as many has more, and the search
// goes group by group instead.
constexpr int allAtOnce = 300;

// The phrases of the words, each one optional: any of them.
QString anyOf(const QStringList &words)
{
    QString all = PoemSearch::engineQuery(words);
    all.replace(QStringLiteral("+\""), QStringLiteral("\""));
    return all;
}

// Whether a clause of a (normalized) text is exactly `joined`.
bool hasLine(const QString &text, const QString &joined)
{
    if (!text.contains(joined))
        return false;
    const QStringList clauses = PoemText::clauseTexts(text);
    return std::any_of(clauses.cbegin(), clauses.cend(),
                       [&](const QString &c) { return SearchText::bare(c) == joined; });
}

} // namespace

QStringList PoemSearch::wordsOf(const QString &query)
{
    // Cut by characters, never inside a surrogate pair.
    QString cut = query;
    const QList<uint> points = query.toUcs4();
    if (points.size() > maxQueryLength)
        cut = QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()),
                                maxQueryLength);
    return SearchText::words(cut);
}

QString PoemSearch::engineQuery(const QStringList &words)
{
    QStringList phrases;
    for (QString w : words) {
        // Inside a phrase only the quote and the backslash mean anything; SearchText never
        // leaves either in a word (both are punctuation), but a phrase must hold whatever
        // it is given.
        w.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        w.replace(QLatin1Char('"'), QLatin1String("\\\""));
        phrases << QStringLiteral("+\"%1\"").arg(w);
    }
    return phrases.join(QLatin1Char(' '));
}

bool PoemSearch::holdsAll(const QString &text, const QStringList &words)
{
    return std::all_of(words.cbegin(), words.cend(),
                       [&](const QString &w) { return text.contains(w); });
}

QString PoemSearch::poetName(const QStringList &words)
{
    return words.join(QString());
}

bool PoemSearch::inAnthologyAlone(const Hit &hit, const QStringList &words)
{
    const auto any = [&](const QString &text) {
        return std::any_of(words.cbegin(), words.cend(),
                           [&](const QString &w) { return text.contains(w); });
    };
    return !hit.anthology.isEmpty() && !any(hit.text) && any(hit.anthology);
}

bool PoemSearch::isHit(const Hit &hit, const QStringList &words)
{
    return !words.isEmpty() && std::all_of(words.cbegin(), words.cend(), [&](const QString &w) {
        return hit.title.contains(w) || hit.poet.contains(w) || hit.text.contains(w)
            || hit.anthology.contains(w);
    });
}

PoemSearch::Group PoemSearch::groupOf(const Hit &hit, const QStringList &words, bool named)
{
    const QString joined = poetName(words);
    if (named && hit.poet == joined)
        return OfPoet;
    if (SearchText::bare(hit.title) == joined)
        return TitleEquals;
    const auto in = [&](const QString &field) {
        return std::any_of(words.cbegin(), words.cend(),
                           [&](const QString &w) { return field.contains(w); });
    };
    if (in(hit.title) && in(hit.poet)
        && std::all_of(words.cbegin(), words.cend(), [&](const QString &w) {
               return hit.title.contains(w) || hit.poet.contains(w);
           }))
        return TitleAndPoet;
    if (PoemText::hanCount(joined) >= lineLength
        && (hasLine(hit.text, joined) || hasLine(hit.anthology, joined)))
        return LineEquals;
    if (holdsAll(hit.title, words))
        return InTitle;
    if (holdsAll(hit.poet, words))
        return InPoet;
    return Elsewhere;
}

PoemSearch::PoemSearch(const QString &connectionName) : connection(connectionName) { }

QList<int> PoemSearch::sources(int group) const
{
    QList<int> tables{-1};
    // A short word's titles equal to it, a word in both the title and the poet's name, the
    // poets' names that hold the words are few: from the head in one statement.
    if (group == OfPoet || group == TitleAndPoet || group == InPoet
        || (group == TitleEquals && shortWord())) {
        tables << 0;
    } else if (group == TitleEquals || group == InTitle) {
        // A common word's first page from the first part alone, the rest of a rare one's
        // from the head in one statement.
        tables << 1 << 0;
    } else {
        for (int p = 1; p <= state.parts; ++p)
            tables << p;
    }
    return tables;
}

int PoemSearch::firstSpan(int group) const
{
    // Lines are few: every part in one statement. A short word's titles and texts from the
    // known table alone first: it mostly fills the page, and a union of texts costs the
    // server a temporary table on disk. Else the known table and the next in one.
    if (group == LineEquals)
        return state.parts + 1;
    if ((group == InTitle || group == Elsewhere) && shortWord())
        return 1;
    return 2;
}

bool PoemSearch::shortWord() const
{
    return state.searched.size() == 1 && PoemText::hanCount(state.joined) < 3;
}

bool PoemSearch::skips(int group) const
{
    switch (group) {
    case OfPoet:
        return state.named.isEmpty();
    case TitleEquals:
        return state.joined.toUcs4().size() > SearchIndex::bareLength;
    case LineEquals:
        return PoemText::hanCount(state.joined) < lineLength;
    default:
        return false;
    }
}

void PoemSearch::nextGroup()
{
    ++state.group;
    state.source = 0;
    state.lastKey = 0;
    state.lastPartId = 0;
    state.span = firstSpan(state.group);
}

QString PoemSearch::select(int group, int table, int after, int limit, QVariantList &values) const
{
    const QString name = table < 0 ? SearchIndex::knownTable(state.set)
        : table == 0               ? SearchIndex::headTable(state.set)
                                   : SearchIndex::partTable(table, state.set);
    const QString key = table < 0 ? QStringLiteral("pos") : QStringLiteral("id");
    // The name is compared through an expression: Mroonga takes a plain equality on a
    // column with a full text index to that index, which finds nothing.
    QString where;
    switch (group) {
    case OfPoet:
        where = QStringLiteral("MATCH(poet) AGAINST(? IN BOOLEAN MODE) AND CONCAT(poet) = ?");
        values << state.namePhrase << state.name;
        break;
    case TitleEquals:
        where = QStringLiteral("bare = ?");
        values << state.joined;
        break;
    case TitleAndPoet: {
        // One word: in the pieces of the poet's name that the title holds too, by their
        // index. Several (for which this group is read only when they have many hits):
        // any word in the poet's name by its index, the rest compared.
        if (state.searched.size() == 1) {
            where = QStringLiteral("MATCH(shared) AGAINST(? IN BOOLEAN MODE)");
            values << state.phrase;
        } else {
            where = QStringLiteral("MATCH(poet) AGAINST(? IN BOOLEAN MODE)");
            values << state.anyPhrase;
            QStringList inTitle, either;
            for (qsizetype i = 0; i < state.searched.size(); ++i) {
                inTitle << QStringLiteral("CONCAT(title) LIKE CONCAT('%', ?, '%')");
                either << QStringLiteral("(CONCAT(title) LIKE CONCAT('%', ?, '%') OR "
                                         "CONCAT(poet) LIKE CONCAT('%', ?, '%'))");
            }
            where += QStringLiteral(" AND (%1) AND %2")
                         .arg(inTitle.join(QStringLiteral(" OR ")),
                              either.join(QStringLiteral(" AND ")));
            for (const QString &w : state.searched)
                values << w;
            for (const QString &w : state.searched)
                values << w << w;
        }
        // The poet's own poems came first.
        if (!state.named.isEmpty()) {
            where += QStringLiteral(" AND CONCAT(poet) <> ?");
            values << state.name;
        }
        break;
    }
    case LineEquals:
        where = QStringLiteral("MATCH(%1) AGAINST(? IN BOOLEAN MODE)")
                    .arg(SearchIndex::matchIndexes(1).at(2).second);
        values << state.joinedPhrase;
        break;
    default:
        where = QStringLiteral("MATCH(%1) AGAINST(? IN BOOLEAN MODE)")
                    .arg(SearchIndex::matchIndexes(1).at(group - InTitle).second);
        values << state.phrase;
        break;
    }
    values << after << limit;
    // MATCH on one index and a range of the key, ordered by it: Mroonga finds the first
    // rows without sorting all hits.
    return QStringLiteral("SELECT %1, %2, id, title, poet, body, anth, prominence FROM %3 "
                          "WHERE %4 AND %2 > ? ORDER BY %2 LIMIT ?")
        .arg(QString::number(table), key, name, where);
}

bool PoemSearch::fail(const QSqlQuery &q)
{
    const QSqlError error = q.lastError();
    state.away = !Sql::answered(q);
    state.message = state.away           ? Sql::reason(q, connection)
        : error.databaseText().isEmpty() ? error.text()
                                         : error.databaseText();
    // A lost or timed-out connection, a lock wait or a statement time-out pass; the
    // server's refusal is the index's own.
    state.unusable = SqlFailure::causeOf(error.nativeErrorCode()) == SqlFailure::Cause::Refused;
    state.parts = 0;
    return false;
}

bool PoemSearch::start(const QStringList &words)
{
    // Nothing of the search before is left: its pages, its count, its failure.
    state = State();
    state.searched = words;
    state.phrase = engineQuery(words);
    state.countPath = forcedMatch ? CountByMatch : CountUnknown;
    state.name = poetName(words);
    state.namePhrase = engineQuery({state.name});
    state.anyPhrase = anyOf(words);
    state.joined = state.name;
    state.joinedPhrase = state.namePhrase;
    if (words.isEmpty())
        return false;
    // The index may have been swapped since the last search: its parts are read anew.
    QString why;
    const Reply<SearchIndex::Info> info = SearchIndex::info(connection, &why);
    if (!info) {
        state.message = why;
        state.away = !info.answered();
        state.unusable = !state.away;
        return false;
    }
    // An index swapped in since the window looked, written in another normalization: its
    // hits would silently differ from the words asked for.
    state.message = SearchIndex::refusal(*info);
    if (!state.message.isEmpty()) {
        state.unusable = true;
        return false;
    }
    state.stamp = info->version;
    state.parts = info->parts;
    state.set = info->set;
    // The poets of exactly that name, with their poems counted, from the names' plain
    // index; an index built before it had one, from the names' full-text index.
    const auto poets = [&](bool byName) {
        return Sql::run(
            QStringLiteral("SELECT t.dynastyno, t.dynasty, t.poetno, t.poet, COUNT(*) FROM %1 h "
                           "JOIN tsc t ON t.id = h.id WHERE %2 "
                           "GROUP BY t.dynastyno, t.dynasty, t.poetno, t.poet "
                           "ORDER BY t.dynastyno, t.poetno")
                .arg(SearchIndex::headTable(state.set),
                     byName ? QStringLiteral("h.name = ?")
                            : QStringLiteral("MATCH(h.poet) AGAINST(? IN BOOLEAN MODE) "
                                             "AND CONCAT(h.poet) = ?")),
            byName ? QVariantList{state.name} : QVariantList{state.namePhrase, state.name},
            connection);
    };
    QSqlQuery q = poets(true);
    if (Sql::answered(q) && SqlFailure::missingColumn(q.lastError(), QStringLiteral("h.name")))
        q = poets(false);
    // A statement unsent or unanswered is no answer, not no poets.
    if (!Sql::answered(q))
        return fail(q);
    // Without them the search goes on: a head that cannot be read fails the statements of
    // the groups that need it, after the first part's rows.
    while (!q.lastError().isValid() && q.next())
        state.named.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toInt()});
    state.group = OfPoet;
    state.span = firstSpan(OfPoet);
    return true;
}

bool PoemSearch::atEnd() const
{
    if (state.holding)
        return state.served >= state.held.size();
    return state.parts == 0 || state.group > Elsewhere;
}

bool PoemSearch::readAll()
{
    state.triedAll = true;
    QStringList branches;
    QVariantList values;
    for (int t = -1; t <= state.parts; ++t) {
        if (t == 0)
            continue;
        branches << QLatin1Char('(') + select(Elsewhere, t, 0, allAtOnce, values)
                + QLatin1Char(')');
    }
    QSqlQuery q = Sql::run(branches.join(QStringLiteral(" UNION ALL ")), values, connection);
    if (!Sql::answered(q) || q.lastError().isValid())
        return fail(q);
    QHash<int, int> perTable;
    struct Placed
    {
        int group;
        bool known;
        int key;
        Hit hit;
    };
    QList<Placed> all;
    const bool named = !state.named.isEmpty();
    while (q.next()) {
        const int table = q.value(0).toInt();
        if (++perTable[table] >= allAtOnce)
            return false;
        Hit hit{q.value(2).toInt(),    Elsewhere,
                q.value(3).toString(), q.value(4).toString(),
                q.value(5).toString(), q.value(6).toString(),
                q.value(7).toInt()};
        // A known poem once, from its own table.
        if (table > 0 && hit.prominence > 0)
            continue;
        hit.group = groupOf(hit, state.searched, named);
        // Those of the groups before were given.
        if (hit.group >= TitleAndPoet)
            all.append({int(hit.group), table < 0, q.value(1).toInt(), hit});
    }
    std::sort(all.begin(), all.end(), [](const Placed &a, const Placed &b) {
        return std::tie(a.group, b.known, a.key) < std::tie(b.group, a.known, b.key);
    });
    for (const Placed &p : std::as_const(all))
        state.held.append(p.hit);
    state.holding = true;
    return true;
}

QList<PoemSearch::Hit> PoemSearch::next(int count, bool quick)
{
    QList<Hit> hits;
    while (hits.size() < count && !atEnd()) {
        if (state.holding) {
            const qsizetype n =
                std::min<qsizetype>(count - hits.size(), state.held.size() - state.served);
            hits << state.held.mid(state.served, n);
            state.served += n;
            continue;
        }
        // A query of several words or of a line is mostly rare: once the poet's poems and
        // the titles equal to it are given, all its other hits in one statement rather than
        // a few for each group.
        if (!state.triedAll && state.group == TitleAndPoet && state.source == 0 && !shortWord()) {
            if (quick && !hits.isEmpty())
                break;
            if (!readAll() && !state.message.isEmpty())
                break;
            continue;
        }
        const QList<int> tables = sources(state.group);
        if (skips(state.group) || state.source >= tables.size()) {
            nextGroup();
            continue;
        }
        const int need = int(count - hits.size());
        const int limit = std::max(2 * need, minFetch);
        // The table where the last page stopped first: for a common word it fills the page
        // alone. Past it, what the page still needs in one statement: as many tables at
        // once as the hits so far say it needs. So a rare word's few hits cost a round trip
        // or two a group, not one a part.
        const int first = state.source;
        int last = state.lastKey > 0
            ? first
            : int(std::min<qsizetype>(tables.size() - 1, first + state.span - 1));
        // The head holds the parts' poems too: it is read with the known table alone.
        for (int t = first + 1; t <= last; ++t)
            if (tables.at(t) == 0 && tables.at(first) > 0)
                last = t - 1;
        // Quick: the first rows are shown before a group's second statement.
        if (quick && !hits.isEmpty() && (last > first || first > 0))
            break;
        QString statement;
        QVariantList values;
        if (last == first) {
            // The head goes on after the last id seen in the first part, which has no more.
            const int after =
                tables.at(first) == 0 && state.lastKey == 0 ? state.lastPartId : state.lastKey;
            statement = select(state.group, tables.at(first), after, limit, values);
        } else {
            QStringList branches;
            for (int t = first; t <= last; ++t)
                branches << QLatin1Char('(')
                        + select(state.group, tables.at(t),
                                 tables.at(t) == 0 ? state.lastPartId : 0, limit, values)
                        + QLatin1Char(')');
            // The known table first, then the head or the parts in id order.
            statement = branches.join(QStringLiteral(" UNION ALL "))
                + QStringLiteral(" ORDER BY 1, 2 LIMIT ?");
            values << limit;
        }
        QSqlQuery q = Sql::run(statement, values, connection);
        if (!Sql::answered(q) || q.lastError().isValid()) {
            fail(q);
            break;
        }
        int fetched = 0;
        int taken = 0;
        bool full = false;
        while (q.next()) {
            ++fetched;
            const int table = q.value(0).toInt();
            Hit hit{q.value(2).toInt(),    Group(state.group),    q.value(3).toString(),
                    q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                    q.value(7).toInt()};
            state.source = int(tables.indexOf(table));
            state.lastKey = q.value(1).toInt();
            if (table > 0)
                state.lastPartId = hit.id;
            // The known poems were given from their own table; the groups before have
            // theirs already; a title equal to the query is taken only for a hit.
            const bool take = (table < 0 || hit.prominence == 0) && isHit(hit, state.searched)
                && groupOf(hit, state.searched, !state.named.isEmpty()) == state.group;
            if (take) {
                hits.append(hit);
                ++taken;
            }
            if (hits.size() == count) {
                full = true;
                break;
            }
        }
        if (full || fetched == limit)
            continue;
        // The tables first to last have no more.
        const int read = last - first + 1;
        const int missing = int(count - hits.size());
        state.source = last + 1;
        state.lastKey = 0;
        if (state.group == Elsewhere)
            // As many parts as, at the rate of these, hold what the page still needs.
            state.span =
                taken == 0 ? state.parts : std::max(1, (missing * read + taken - 1) / taken);
        else
            state.span = state.parts + 1;
    }
    return hits;
}

bool PoemSearch::countStep()
{
    if (state.parts == 0)
        return false;
    if (state.countedParts >= state.parts)
        return true;
    if (state.countPath == CountUnknown)
        state.countPath = GroongaCommand::available(connection) ? CountByGroonga : CountByMatch;
    if (state.countPath == CountByGroonga) {
        // Groonga's own select counts a part's hits without handing each to the SQL layer:
        // every part in one statement.
        const QString columns = SearchIndex::textColumns(1).join(QStringLiteral(" || "));
        QStringList commands;
        for (int p = 1; p <= state.parts; ++p)
            commands << GroongaCommand::select(SearchIndex::partTable(p, state.set), columns,
                                               state.searched);
        QSqlQuery q = GroongaCommand::run(commands, connection);
        if (q.lastError().isValid() || !q.next())
            return fail(q);
        int total = 0;
        for (int p = 0; p < state.parts; ++p) {
            const auto r = GroongaCommand::result(q.value(p).toString());
            if (!r) {
                // The engine's refusal: the index's own.
                state.message = q.value(p).toString();
                state.unusable = true;
                state.away = false;
                state.parts = 0;
                return false;
            }
            total += r->hits;
        }
        state.counted = total;
        state.countedParts = state.parts;
        return true;
    }
    const QString statement =
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MATCH(%2) AGAINST(? IN BOOLEAN MODE)")
            .arg(SearchIndex::partTable(state.countedParts + 1, state.set),
                 SearchIndex::matchIndexes(1).at(2).second);
    QSqlQuery q = Sql::run(statement, {state.phrase}, connection);
    if (q.lastError().isValid() || !q.next())
        return fail(q);
    state.counted += q.value(0).toInt();
    ++state.countedParts;
    return state.countedParts >= state.parts;
}

std::optional<int> PoemSearch::count() const
{
    if (state.parts == 0 || state.countedParts < state.parts)
        return std::nullopt;
    return state.counted;
}

QList<int> PoemSearch::indexHits(const QList<int> &ids)
{
    QList<int> found;
    if (ids.isEmpty() || state.set.isEmpty())
        return found;
    QVariantList values;
    for (int id : ids)
        values << id;
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT id, title, poet, body, anth FROM %1 WHERE id IN (%2)")
                     .arg(SearchIndex::headTable(state.set),
                          QStringList(ids.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                 values, connection);
    if (!Sql::answered(q) || q.lastError().isValid())
        return found;
    while (q.next()) {
        const Hit hit{q.value(0).toInt(),
                      Elsewhere,
                      q.value(1).toString(),
                      q.value(2).toString(),
                      q.value(3).toString(),
                      q.value(4).toString(),
                      0};
        if (isHit(hit, state.searched))
            found << hit.id;
    }
    return found;
}

QList<PoemSearch::Row> PoemSearch::rows(const QList<int> &ids, const QList<int> &withAnthologies)
{
    QList<Row> result;
    if (ids.isEmpty())
        return result;
    const QString marks = QStringList(ids.size(), QStringLiteral("?")).join(QLatin1Char(','));
    QVariantList values;
    for (int id : ids)
        values << id;
    // The 重出 counts come with the rows. Tables an older import wrote have no repeat_poem:
    // then the rows alone, with no repeats.
    const auto read = [&](bool withRepeats) {
        return Sql::run(
            QStringLiteral("SELECT t.id, t.caption, t.poet, t.dynasty, COALESCE(p.content, ''), "
                           "COALESCE(p.memo, ''), %1 "
                           "FROM tsc t LEFT JOIN poem p ON p.dynastyno = t.dynastyno "
                           "AND p.poetno = t.poetno AND p.poemno = t.poemno %2"
                           "WHERE t.id IN (%3)")
                .arg(withRepeats ? QStringLiteral("COALESCE(r.others, 0)") : QStringLiteral("0"),
                     withRepeats ? QStringLiteral("LEFT JOIN repeat_poem r ON r.id = t.id ")
                                 : QString(),
                     marks),
            values, connection);
    };
    QSqlQuery q = read(true);
    if (Sql::answered(q) && SqlFailure::missingTable(q.lastError(), QStringLiteral("repeat_poem")))
        q = read(false);
    if (!Sql::answered(q) || q.lastError().isValid()) {
        fail(q);
        return result;
    }
    QHash<int, Row> byId;
    while (q.next()) {
        Row row;
        row.id = q.value(0).toInt();
        row.title = q.value(1).toString();
        row.poet = q.value(2).toString();
        row.dynasty = q.value(3).toString();
        row.text = q.value(4).toString();
        row.anthologyNames = Prominence::anthologiesOf(q.value(5).toString());
        row.repeats = q.value(6).toInt();
        byId.insert(row.id, row);
    }
    if (!withAnthologies.isEmpty()) {
        QVariantList some;
        for (int id : withAnthologies)
            some << id;
        q = Sql::run(QStringLiteral("SELECT t.id, a.source, a.title, a.content FROM tsc t "
                                    "JOIN anthology_text a ON a.dynastyno = t.dynastyno "
                                    "AND a.poetno = t.poetno AND a.poemno = t.poemno "
                                    "WHERE t.id IN (%1) ORDER BY t.id, a.seq")
                         .arg(QStringList(some.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                     some, connection);
        if (!Sql::answered(q) || q.lastError().isValid()) {
            fail(q);
            return result;
        }
    }
    while (!withAnthologies.isEmpty() && q.next()) {
        const auto row = byId.find(q.value(0).toInt());
        if (row != byId.end())
            row->anthologies.append(
                {q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    }
    for (int id : ids)
        if (byId.contains(id))
            result.append(byId.value(id));
    return result;
}
