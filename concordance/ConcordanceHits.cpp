/*
 * Finds the poems that match a search and counts the first word's occurrences in each, one index
 * part at a time. start() must succeed first, as it sets the words, the table set and the number
 * of parts the other methods use. hits() then reads a part through Groonga's scores or through SQL
 * that counts in the text, and allHits() reads a run of parts, with several threads where SQL
 * counts. texts() gives the bodies behind the same search. A missing result means failure, with
 * the reason in message and away; an empty list means nothing was found.
 */
#include "concordance/ConcordanceHits.h"

#include "db/Sql.h"
#include "db/WorkerConnection.h"
#include "search/GroongaCommand.h"
#include "search/PoemSearch.h"
#include "search/SearchIndex.h"
#include "text/PoemText.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// The connections that read parts at once: one for each part.
constexpr int readers = 12;

// Whether a word may overlap itself (人人 in 人人人): some proper prefix is also its suffix.
bool overlaps(const QList<uint> &points)
{
    // Compares the first n characters with the last n: 人人 matches at n = 1, while 春風 never does. A
    // single character skips the loop and cannot overlap.
    for (qsizetype n = 1; n < points.size(); ++n)
        if (std::equal(points.cbegin(), points.cbegin() + n, points.cend() - n))
            return true;
    return false;
}

// Groonga's phrase score counts a phrase's occurrences exactly where the phrase is two Han
// characters or more: the index holds each pair of neighbours. A single character is
// looked up by the pairs it begins, whose score is not its count.
bool scoredByGroonga(const QString &word)
{
    const QList<uint> points = word.toUcs4();
    return points.size() >= 2 && std::all_of(points.cbegin(), points.cend(), [](uint c) {
               return PoemText::isHan(char32_t(c));
           });
}

} // namespace

ConcordanceHits::ConcordanceHits(const QString &connectionName) : connection(connectionName) { }

ConcordanceHits::Path ConcordanceHits::pathOf(const QString &connection)
{
    return GroongaCommand::available(connection) ? Groonga : Match;
}

QString ConcordanceHits::occurrencesExpression(const QString &word, QVariantList &values)
{
    const QList<uint> points = word.toUcs4();
    if (!overlaps(points)) {
        // One value for each question mark, in their order. A body of 20 characters with 春風 twice
        // shrinks to 16, and (20 - 16) DIV 2 is 2.
        values << word << word;
        return QStringLiteral("(CHAR_LENGTH(body) - CHAR_LENGTH(REPLACE(body, ?, ''))) "
                              "DIV CHAR_LENGTH(?)");
    }
    // Each match takes the first character alone and looks ahead for the rest, so that
    // overlapping occurrences each count once. Every character is written by its code
    // point: nothing of the word is read as a pattern.
    QString pattern = QStringLiteral("\\x{%1}(?=").arg(points.first(), 0, 16);
    for (qsizetype i = 1; i < points.size(); ++i)
        pattern += QStringLiteral("\\x{%1}").arg(points.at(i), 0, 16);
    pattern += QLatin1Char(')');
    // For 人人 the pattern removes each 人 that another follows: 人人人 shrinks from 3 characters to 1,
    // which counts 2.
    values << pattern;
    return QStringLiteral("CHAR_LENGTH(body) - CHAR_LENGTH(REGEXP_REPLACE(body, ?, ''))");
}

bool ConcordanceHits::failed(const QSqlQuery &q)
{
    // An unanswered query means the server is away; one it answered with an error does not, and
    // then the query's own error text is kept.
    away = !Sql::answered(q);
    message = away ? Sql::reason(q, connection) : q.lastError().text();
    return false;
}

bool ConcordanceHits::start(const QStringList &words, Path path)
{
    searched = words;
    way = path;
    phrase = PoemSearch::engineQuery(words);
    message.clear();
    away = false;
    // Set to 0 before anything can fail, so that after a failed start each part is out of range
    // and hits() and texts() return empty lists.
    partCount = 0;
    if (words.isEmpty())
        return false;
    QString why;
    const Reply<SearchIndex::Info> info = SearchIndex::info(connection, &why);
    if (!info) {
        message = why;
        away = !info.answered();
        return false;
    }
    // Counted under another fold, the words would not be those asked for.
    message = SearchIndex::refusal(*info);
    if (!message.isEmpty())
        return false;
    set = info->set;
    stamp = info->version;
    partCount = info->parts;
    // The handle is read here, on the connection's own thread; allHits() copies it.
    source = QSqlDatabase::database(connection, false);
    return true;
}

std::optional<QList<ConcordanceHits::Hit>> ConcordanceHits::hits(int part)
{
    // The range test also guards searched.first() below: start() leaves no parts for an empty word
    // list.
    if (part < 1 || part > partCount)
        return QList<Hit>();
    if (way == Groonga && scoredByGroonga(searched.first()))
        return groongaHits(part);
    return matchHits(part);
}

bool ConcordanceHits::countedBySql() const
{
    return way == Match || !scoredByGroonga(searched.value(0));
}

std::optional<QList<ConcordanceHits::Hit>> ConcordanceHits::allHits(int first)
{
    QList<Hit> result;
    // Nothing left to read is an empty result, not a failure. From here on at least one part
    // remains.
    if (first > partCount)
        return result;
    if (!countedBySql()) {
        for (int part = first; part <= partCount; ++part) {
            const std::optional<QList<Hit>> some = hits(part);
            if (!some)
                return std::nullopt;
            result << *some;
        }
        return result;
    }
    // Slots are numbered from part 1 even when reading starts later. Each slot is written by the
    // one worker that claimed its part, so no lock is needed.
    std::vector<std::optional<QList<Hit>>> parts(static_cast<size_t>(partCount));
    std::vector<QString> errors(static_cast<size_t>(readers));
    // A reader whose connection could not be had heard nothing either.
    std::vector<char> heard(static_cast<size_t>(readers), 1);
    std::atomic<int> next{first};
    const QSqlDatabase from = source;
    static std::atomic<int> runs{0};
    // Connection names must be unique in the process; the run number keeps two calls of allHits()
    // apart.
    const int run = ++runs;
    std::vector<std::thread> workers;
    for (int w = 0; w < std::min(readers, partCount - first + 1); ++w) {
        // Stays 0 if the connection never opens and the function below does not run, which then
        // reads as the server being away.
        heard[size_t(w)] = 0;
        workers.emplace_back([&, w] {
            const QString name = QStringLiteral("lumo_concordance_%1_%2").arg(run).arg(w);
            errors[size_t(w)] = WorkerConnection::run(from, name, [&](const QString &on) {
                // Each worker has its own copy, so that its connection, message and away flag are
                // not shared with the others.
                ConcordanceHits mine(*this);
                mine.connection = on;
                // The counter hands out each part once, and a worker that finishes early takes the
                // next. One that fails stops, while the others go on.
                for (int part = next++; part <= partCount; part = next++) {
                    parts[size_t(part - 1)] = mine.matchHits(part);
                    if (!parts[size_t(part - 1)]) {
                        heard[size_t(w)] = !mine.away;
                        return mine.message;
                    }
                }
                heard[size_t(w)] = 1;
                return QString();
            });
        });
    }
    // The slots, errors and flags are locals that the workers refer to, so they are read, and may
    // go, after the last worker ends.
    for (std::thread &t : workers)
        t.join();
    // Collected by part number, whatever order the workers finished in. A single unread part
    // discards the whole result, so a caller never takes a partial count for a full one.
    for (int part = first - 1; part < partCount; ++part) {
        if (!parts[size_t(part)]) {
            const auto why = std::find_if(errors.cbegin(), errors.cend(),
                                          [](const QString &e) { return !e.isEmpty(); });
            message = why != errors.cend() ? *why : tr("搜索索引有一部分没有读到");
            away = std::find(heard.cbegin(), heard.cend(), 0) != heard.cend();
            return std::nullopt;
        }
        result << *parts[size_t(part)];
    }
    return result;
}

std::optional<QList<ConcordanceHits::Hit>> ConcordanceHits::matchHits(int part)
{
    QVariantList values;
    const QString occurrences = occurrencesExpression(searched.first(), values);
    // The phrase goes last because its question mark follows those of the counting expression in
    // the statement.
    values << phrase;
    QSqlQuery q = Sql::run(QStringLiteral("SELECT id, %1 FROM %2 WHERE MATCH(%3) AGAINST(? IN "
                                          "BOOLEAN MODE) ORDER BY id")
                               .arg(occurrences, SearchIndex::partTable(part, set),
                                    SearchIndex::matchIndexes(part).at(2).second),
                           values, connection);
    if (!Sql::answered(q) || q.lastError().isValid()) {
        failed(q);
        return std::nullopt;
    }
    QList<Hit> result;
    while (q.next())
        result.append({q.value(0).toInt(), q.value(1).toInt()});
    return result;
}

std::optional<QList<ConcordanceHits::Hit>> ConcordanceHits::groongaHits(int part)
{
    const QString table = SearchIndex::partTable(part, set);
    // The hits, then the first word's phrase in the text alone, scored by its occurrences.
    const QString all = SearchIndex::textColumns(part).join(QStringLiteral(" || "));
    // Two selects in one statement, whose answers come back as two columns of a single row. That
    // is why a missing row counts as a failure here, unlike in matchHits().
    QSqlQuery q = GroongaCommand::run(
        {GroongaCommand::select(table, all, searched, QStringLiteral("_key")),
         GroongaCommand::select(table, QStringLiteral("body"), {searched.first()},
                                QStringLiteral("_key,_score"))},
        connection);
    if (q.lastError().isValid() || !q.next()) {
        failed(q);
        return std::nullopt;
    }
    const auto found = GroongaCommand::result(q.value(0).toString());
    const auto scored = GroongaCommand::result(q.value(1).toString());
    if (!found || !scored) {
        // The server did answer, only not with a readable result, so it is not away; the message
        // quotes the first answer that could not be read.
        away = false;
        message = QStringLiteral("Groonga: %1").arg(q.value(found ? 1 : 0).toString());
        return std::nullopt;
    }
    QList<Hit> result;
    result.reserve(found->rows.size());
    qsizetype s = 0;
    // With hits 3, 8, 12 and scores 8: 2 and 12: 1, the result is 3: 0, 8: 2, 12: 1. A hit without
    // a score was not matched in the body and keeps 0.
    for (const QJsonValue &row : found->rows) {
        const int id = row.toArray().at(0).toInt();
        // Both in id order.
        while (s < scored->rows.size() && scored->rows.at(s).toArray().at(0).toInt() < id)
            ++s;
        int n = 0;
        if (s < scored->rows.size() && scored->rows.at(s).toArray().at(0).toInt() == id)
            n = scored->rows.at(s).toArray().at(1).toInt();
        result.append({id, n});
    }
    return result;
}

std::optional<QList<QPair<int, QString>>> ConcordanceHits::texts(int part)
{
    if (part < 1 || part > partCount)
        return QList<QPair<int, QString>>();
    // The same condition and id order as in matchHits(), which Concordance::step() relies on to
    // pair texts with hits. SQL is used here even where Groonga gave the hits.
    QSqlQuery q = Sql::run(
        QStringLiteral("SELECT id, body FROM %1 WHERE MATCH(%2) AGAINST(? IN "
                       "BOOLEAN MODE) ORDER BY id")
            .arg(SearchIndex::partTable(part, set), SearchIndex::matchIndexes(part).at(2).second),
        {phrase}, connection);
    if (!Sql::answered(q) || q.lastError().isValid()) {
        failed(q);
        return std::nullopt;
    }
    QList<QPair<int, QString>> result;
    while (q.next())
        result.append({q.value(0).toInt(), q.value(1).toString()});
    return result;
}
