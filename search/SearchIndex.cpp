/*
 * Derives the table names of an index set, makes its CREATE TABLE statements, finds the set in use
 * and checks that its full-text indexes still find what they found when built. The names come from
 * one prefix and the set's name, and setOf() reads the set back out of them. info() reads the
 * single row of search_info, and its Info, with the set and the number of parts, is what damage()
 * needs. damage() and probeHits() both walk matchIndexes() and then probes(), so the order of
 * those two lists is a contract between them. Nothing is kept between calls.
 */
#include "search/SearchIndex.h"

#include "db/Sql.h"
#include "db/SqlFile.h"
#include "text/SearchText.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlRecord>

namespace {

// infoTable() spells out a name that begins with this prefix too, which is why isIndexTable() has
// to exclude it. Not ready before this file's static initialization, so the name functions must
// not be called from another file's static initializers.
const QString prefix = QStringLiteral("search_");

} // namespace

// The random tail is padded with zeros to three digits, so a draw of 35 gives "00z"; two sets
// named in the same millisecond differ unless they also draw the same number.
QString SearchIndex::newSet()
{
    // A letter first and no underscore, so a set never looks like an older build's name.
    return QStringLiteral("v%1%2")
        .arg(QString::number(QDateTime::currentMSecsSinceEpoch(), 36))
        .arg(QRandomGenerator::global()->bounded(36 * 36 * 36), 3, 36, QLatin1Char('0'));
}

QString SearchIndex::headTable(const QString &set)
{
    return prefix + set + QStringLiteral("_head");
}

QString SearchIndex::partTable(int part, const QString &set)
{
    // arg() applies to the literal alone, before the joining, so the set's name is never scanned
    // for place markers: part 3 of set "vab" gives "search_vab_3".
    return prefix + set + QStringLiteral("_%1").arg(part);
}

QString SearchIndex::knownTable(const QString &set)
{
    return prefix + set + QStringLiteral("_known");
}

QString SearchIndex::probeTable(const QString &set)
{
    return prefix + set + QStringLiteral("_probe");
}

QString SearchIndex::infoTable(const QString &suffix)
{
    return QStringLiteral("search_info") + suffix;
}

QStringList SearchIndex::indexTables(const QString &set, int parts)
{
    QStringList result{headTable(set)};
    for (int part = 1; part <= parts; ++part)
        result << partTable(part, set);
    return result << knownTable(set);
}

QStringList SearchIndex::tables(const QString &set, int parts)
{
    return indexTables(set, parts) << probeTable(set);
}

QStringList SearchIndex::unnamedTables(int parts)
{
    QStringList result{prefix + QStringLiteral("head")};
    for (int part = 1; part <= parts; ++part)
        result << prefix + QString::number(part);
    return result;
}

bool SearchIndex::isIndexTable(const QString &table)
{
    // The test is by prefix, so search_info under any suffix is excluded as well. A set's own
    // tables cannot be caught by it, since newSet() begins each name with "v".
    return table.startsWith(prefix) && !table.startsWith(infoTable());
}

// The set is what lies between the prefix and the next underscore: "search_vk3_12" gives "vk3".
// "search_head" and "search_12" give nothing, as neither goes on with "v".
QString SearchIndex::setOf(const QString &table)
{
    if (!isIndexTable(table))
        return QString();
    const QString rest = table.mid(prefix.size());
    const qsizetype end = rest.indexOf(QLatin1Char('_'));
    if (!rest.startsWith(QLatin1Char('v')) || end < 0)
        return QString();
    return rest.left(end);
}

// The statements keep the order of the SQL file, with the one for a part repeated once for each
// part. A statement that begins with none of the five heads is left out without a word, so the
// heads here and the file must agree to the letter, spaces included.
QStringList SearchIndex::createStatements(const QString &set, int parts, const QString &infoSuffix)
{
    const QStringList file = SqlFile::statements(QStringLiteral(":/lumo/search/search.sql"));
    const auto renamed = [](const QString &statement, const QString &head, const QString &name) {
        // Only the head is replaced; the columns, keys and options after it are carried over as
        // the file has them.
        return QStringLiteral("CREATE TABLE %1 ").arg(name) + statement.mid(head.size());
    };
    const QString headHead = QStringLiteral("CREATE TABLE search_head ");
    const QString partHead = QStringLiteral("CREATE TABLE search_part ");
    const QString knownHead = QStringLiteral("CREATE TABLE search_known ");
    const QString probeHead = QStringLiteral("CREATE TABLE search_probe ");
    const QString infoHead = QStringLiteral("CREATE TABLE search_info ");
    QStringList result;
    for (const QString &statement : file) {
        if (statement.startsWith(headHead)) {
            result << renamed(statement, headHead, headTable(set));
        } else if (statement.startsWith(partHead)) {
            for (int part = 1; part <= parts; ++part)
                result << renamed(statement, partHead, partTable(part, set));
        } else if (statement.startsWith(knownHead)) {
            result << renamed(statement, knownHead, knownTable(set));
        } else if (statement.startsWith(probeHead)) {
            result << renamed(statement, probeHead, probeTable(set));
        } else if (statement.startsWith(infoHead)) {
            result << renamed(statement, infoHead, infoTable(infoSuffix));
        }
    }
    return result;
}

QStringList SearchIndex::textColumns(int part)
{
    QStringList columns{QStringLiteral("title"), QStringLiteral("poet"), QStringLiteral("body")};
    // The parts also hold the anthologies' own texts; the head does not.
    if (part > 0)
        columns << QStringLiteral("anth");
    return columns;
}

// Each pair is the field's name in the probe table, then the column list for MATCH(). For a part,
// "all" becomes "title, poet, body, anth". The order fixes the order of the counts in probeHits().
QList<QPair<QString, QString>> SearchIndex::matchIndexes(int part)
{
    QList<QPair<QString, QString>> result{{QStringLiteral("title"), QStringLiteral("title")},
                                          {QStringLiteral("poet"), QStringLiteral("poet")}};
    if (part > 0)
        result.append({QStringLiteral("all"), textColumns(part).join(QStringLiteral(", "))});
    return result;
}

// A set's recorded counts are for the list it was built with: after a change here, damage()
// reports a set built with the former list.
QStringList SearchIndex::probes()
{
    return {QStringLiteral("一"), QStringLiteral("人"), QStringLiteral("天"), QStringLiteral("山"),
            QStringLiteral("心"), QStringLiteral("春"), QStringLiteral("月"), QStringLiteral("水"),
            QStringLiteral("生"), QStringLiteral("花"), QStringLiteral("见"), QStringLiteral("长"),
            QStringLiteral("风"), QStringLiteral("鸟")};
}

Reply<SearchIndex::Info> SearchIndex::info(const QString &connection, QString *why)
{
    // Every column, by name: the index of an older build has no normalization column,
    // and is then one of another normalization, not none.
    QSqlQuery q = Sql::run(QStringLiteral("SELECT * FROM search_info LIMIT 1"), {}, connection);
    // A server away says nothing of the index.
    if (!Sql::answered(q)) {
        if (why)
            *why = Sql::reason(q, connection);
        // An empty Reply means no answer, while none() means that the server answered and there is
        // no usable index. Callers rely on the difference.
        return {};
    }
    if (q.lastError().isValid() || !q.next()) {
        // With the table there but without a row, the reason is an empty string.
        if (why)
            *why = q.lastError().isValid() ? q.lastError().databaseText() : QString();
        return Reply<Info>::none();
    }
    const QSqlRecord row = q.record();
    // A column that is absent gives an invalid value, read below as an empty string or 0. So a
    // missing normalization is reported as another one, but a missing tableset or parts makes it
    // no index at all.
    const auto value = [&](const char *name) {
        const int at = row.indexOf(QLatin1String(name));
        return at < 0 ? QVariant() : q.value(at);
    };
    Info info;
    info.version = value("version").toString();
    info.parts = value("parts").toInt();
    info.poems = value("poems").toInt();
    info.set = value("tableset").toString();
    info.normalization = value("normalization").toString();
    if (info.parts <= 0 || info.set.isEmpty())
        return Reply<Info>::none();
    return info;
}

bool SearchIndex::isOutOfDate(const Info &index, const QString &connection)
{
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT version FROM catalogue_info LIMIT 1"), {}, connection);
    // Only a version that was read and differs counts; a failed query or an empty table gives
    // false.
    return !q.lastError().isValid() && q.next() && q.value(0).toString() != index.version;
}

bool SearchIndex::isOtherNormalization(const Info &index)
{
    return index.normalization != SearchText::version();
}

QString SearchIndex::refusal(const Info &index)
{
    if (!isOtherNormalization(index))
        return QString();
    return tr("搜索索引是按另一版的文字规范（%1）建立的，现在的查询按 %2")
        .arg(index.normalization, SearchText::version());
}

QStringList SearchIndex::liveTables(const QString &connection)
{
    const Reply<Info> live = info(connection);
    // No index and no answer both give an empty list here, so an empty list does not prove that
    // there are no tables.
    return live ? tables(live->set, live->parts) << infoTable() : QStringList();
}

// Stops at the first difference. The text is not empty when the server gave no answer either, so a
// caller must look at `answered` before it takes the text for damage.
QString SearchIndex::damage(const Info &info, const QString &connection, bool *answered)
{
    if (answered)
        *answered = true;
    QSqlQuery recorded = Sql::run(
        QStringLiteral("SELECT part, field, probe, hits FROM %1").arg(probeTable(info.set)), {},
        connection);
    if (!Sql::answered(recorded)) {
        if (answered)
            *answered = false;
        return recorded.lastError().text();
    }
    // The server answered with an error, for instance that the probe table does not exist: that is
    // damage, and `answered` stays true.
    if (recorded.lastError().isValid())
        return recorded.lastError().databaseText();
    // Keyed by part, field and probe, as "3/all/月" for that character in the whole text of part 3.
    QHash<QString, int> expected;
    while (recorded.next())
        expected.insert(QStringLiteral("%1/%2/%3")
                            .arg(recorded.value(0).toInt())
                            .arg(recorded.value(1).toString(), recorded.value(2).toString()),
                        recorded.value(3).toInt());
    const QStringList chars = probes();
    // With 14 probes a part has 14 × 3 = 42 counts and the head 14 × 2 = 28, so an index of 12
    // parts must have recorded 12 × 42 + 28 = 532. A probe table with rows missing is caught here,
    // before any probing.
    const qsizetype perTable = chars.size() * matchIndexes(1).size();
    if (expected.size() != perTable * info.parts + chars.size() * matchIndexes(0).size())
        return QStringLiteral("%1 holds %2 counts").arg(probeTable(info.set)).arg(expected.size());
    for (int part = 0; part <= info.parts; ++part) {
        const QString table = part == 0 ? headTable(info.set) : partTable(part, info.set);
        // Made on the connection at hand: a default query would reach for the reader's own.
        QSqlQuery failed{QSqlDatabase::database(connection, false)};
        const std::optional<QList<int>> hits = probeHits(table, part, connection, &failed);
        if (!hits) {
            if (!Sql::answered(failed)) {
                if (answered)
                    *answered = false;
                return failed.lastError().text();
            }
            return failed.lastError().databaseText();
        }
        // Runs through the flat list of hits in step with the two loops below, which must nest as
        // those in probeHits() do.
        int i = 0;
        for (const auto &index : matchIndexes(part)) {
            for (const QString &c : chars) {
                // A count that was never recorded becomes -1, which no real count equals, so it is
                // reported as a difference.
                const int built =
                    expected.value(QStringLiteral("%1/%2/%3").arg(part).arg(index.first, c), -1);
                const int found = hits->at(i++);
                if (found != built)
                    return QStringLiteral("%1 (%2): %3 finds %4 poems, %5 when it was built")
                        .arg(table, index.first, c)
                        .arg(found)
                        .arg(built);
            }
        }
    }
    return QString();
}

std::optional<QList<int>> SearchIndex::probeHits(const QString &table, int part,
                                                 const QString &connection, QSqlQuery *failed)
{
    // One subquery and one bound value are added together for each probe, so the placeholders and
    // values stay in step. Table and column names cannot be bound and go into the text.
    QStringList counts;
    QVariantList values;
    for (const auto &index : matchIndexes(part)) {
        for (const QString &c : probes()) {
            counts << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE MATCH(%2) AGAINST(? IN "
                                     "BOOLEAN MODE))")
                          .arg(table, index.second);
            values << QStringLiteral("+\"%1\"").arg(c);
        }
    }
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT ") + counts.join(QStringLiteral(", ")), values, connection);
    // The query is handed over whole, not just its error text, because damage() asks
    // Sql::answered() of it to tell an absent server from a broken table.
    if (q.lastError().isValid() || !q.next()) {
        if (failed)
            *failed = std::move(q);
        return std::nullopt;
    }
    QList<int> hits;
    for (int i = 0; i < counts.size(); ++i)
        hits << q.value(i).toInt();
    return hits;
}
