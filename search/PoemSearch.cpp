#include "search/PoemSearch.h"

#include "db/Sql.h"
#include "db/SqlFailure.h"
#include "search/GroongaCommand.h"
#include "search/SearchIndex.h"
#include "text/SearchText.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// A page in groups 2 and 3 skips the poems of the groups before; it asks for a few more
// than it needs, so that one statement mostly fills it.
constexpr int minFetch = 50;

// Hits after an id, in id order, of a group's index: in one part, or in the head (part 0)
// for the titles and poets' names of all parts. MATCH on one index and a range of the
// primary key, ordered by it: Mroonga finds the first rows without sorting all hits. Only
// the parts hold the anthologies' texts, which only the last group needs.
QString select(int group, int part, const QString &set)
{
    const QString index = SearchIndex::matchIndexes(1).at(group - 1).second;
    return QStringLiteral("SELECT %1, id, title, poet, body, %4 FROM %2 WHERE MATCH(%3) "
                          "AGAINST(? IN BOOLEAN MODE) AND id > ? ORDER BY id LIMIT ?")
        .arg(part)
        .arg(part == 0 ? SearchIndex::headTable(set) : SearchIndex::partTable(part, set), index,
             group == PoemSearch::Elsewhere ? QStringLiteral("anth") : QStringLiteral("''"));
}

// The poems of the poets of exactly one name, in id order, from the head. The name is
// compared through an expression: Mroonga takes a plain equality on a column with a full
// text index to that index, which finds nothing.
QString selectOfPoet(const QString &set)
{
    return QStringLiteral(
               "SELECT 0, id, title, poet, body, '' FROM %1 WHERE MATCH(poet) "
               "AGAINST(? IN BOOLEAN MODE) AND CONCAT(poet) = ? AND id > ? ORDER BY id LIMIT ?")
        .arg(SearchIndex::headTable(set));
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

PoemSearch::PoemSearch(const QString &connectionName) : connection(connectionName) { }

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
    // The poets of exactly that name, with their poems counted, from the names' index.
    QSqlQuery q = Sql::run(
        QStringLiteral("SELECT t.dynastyno, t.dynasty, t.poetno, t.poet, COUNT(*) FROM %1 h "
                       "JOIN tsc t ON t.id = h.id WHERE MATCH(h.poet) AGAINST(? IN BOOLEAN MODE) "
                       "AND CONCAT(h.poet) = ? GROUP BY t.dynastyno, t.dynasty, t.poetno, t.poet "
                       "ORDER BY t.dynastyno, t.poetno")
            .arg(SearchIndex::headTable(state.set)),
        {state.namePhrase, state.name}, connection);
    // A statement unsent or unanswered is no answer, not no poets.
    if (!Sql::answered(q))
        return fail(q);
    // Without them the search goes on: a head that cannot be read fails the statements of
    // the groups that need it, after the first part's rows.
    while (!q.lastError().isValid() && q.next())
        state.named.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toInt()});
    return true;
}

bool PoemSearch::atEnd() const
{
    return state.parts == 0 || state.group > Elsewhere;
}

QList<PoemSearch::Hit> PoemSearch::next(int count, bool quick)
{
    QList<Hit> hits;
    while (hits.size() < count && !atEnd()) {
        const int need = int(count - hits.size());
        if (state.group == OfPoet) {
            if (!state.named.isEmpty()) {
                QSqlQuery q =
                    Sql::run(selectOfPoet(state.set),
                             {state.namePhrase, state.name, state.lastId, need}, connection);
                if (!Sql::answered(q) || q.lastError().isValid()) {
                    fail(q);
                    break;
                }
                int fetched = 0;
                while (q.next()) {
                    ++fetched;
                    hits.append({q.value(1).toInt(), OfPoet, q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toString(), QString()});
                    state.lastId = hits.last().id;
                }
                if (fetched == need)
                    continue;
            }
            state.group = InTitle;
            state.part = 1;
            state.span = 1;
            state.lastId = 0;
            continue;
        }
        const int limit = state.group == InTitle ? need : std::max(2 * need, minFetch);
        // The part where the last page stopped first: for a common word it fills the page
        // alone. Past it, what the page still needs in one statement: the titles and poets'
        // names from the head, the texts from as many parts at once as the hits so far say
        // it needs. So a rare word's few hits cost a round trip or two a group, not one a
        // part.
        const int first = state.part;
        const int last = state.part == 0 || state.lastId > 0
            ? state.part
            : std::min(state.parts, state.part + state.span - 1);
        if (quick && last > first && !hits.isEmpty())
            break;
        QString statement;
        QVariantList values;
        if (last == first) {
            statement = select(state.group, first, state.set);
            values = {state.phrase, state.lastId, limit};
        } else {
            QStringList branches;
            for (int p = first; p <= last; ++p) {
                branches << QLatin1Char('(') + select(state.group, p, state.set) + QLatin1Char(')');
                values << state.phrase << 0 << limit;
            }
            statement = branches.join(QStringLiteral(" UNION ALL "))
                + QStringLiteral(" ORDER BY 2 LIMIT ?");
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
            Hit hit{q.value(1).toInt(),    Group(state.group),    q.value(2).toString(),
                    q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
            // The groups before have these already.
            const bool earlier = (!state.named.isEmpty() && hit.poet == state.name)
                || (state.group >= InPoet && holdsAll(hit.title, state.searched))
                || (state.group == Elsewhere && holdsAll(hit.poet, state.searched));
            state.part = q.value(0).toInt();
            state.lastId = hit.id;
            if (!earlier) {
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
        // The head, or parts first to last, have no more.
        if (state.part == 0 || last >= state.parts) {
            // On to the next group.
            state.part = 1;
            state.span = 1;
            state.lastId = 0;
            ++state.group;
        } else if (state.group != Elsewhere) {
            // A part that did not fill the page: the rest of the group's titles or names
            // from the head, after the last id seen, which every hit so far has at most.
            state.part = 0;
        } else {
            // As many parts as, at the rate of these, hold what the page still needs.
            const int read = last - first + 1;
            const int missing = int(count - hits.size());
            state.part = last + 1;
            state.lastId = 0;
            state.span =
                taken == 0 ? state.parts : std::max(1, (missing * read + taken - 1) / taken);
        }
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

QList<PoemSearch::Row> PoemSearch::rows(const QList<int> &ids, const QList<int> &withAnthologies)
{
    QList<Row> result;
    if (ids.isEmpty())
        return result;
    const QString marks = QStringList(ids.size(), QStringLiteral("?")).join(QLatin1Char(','));
    QVariantList values;
    for (int id : ids)
        values << id;
    QSqlQuery q = Sql::run(
        QStringLiteral("SELECT t.id, t.caption, t.poet, t.dynasty, COALESCE(p.content, '') "
                       "FROM tsc t LEFT JOIN poem p ON p.dynastyno = t.dynastyno "
                       "AND p.poetno = t.poetno AND p.poemno = t.poemno "
                       "WHERE t.id IN (%1)")
            .arg(marks),
        values, connection);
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
