/*
 * Names the tables of the search index, builds their CREATE TABLE statements and reads the index's
 * own record of its version and size. Every name comes from headTable, partTable or infoTable, so
 * a suffix gives a second set of tables beside the unsuffixed one. info() reads the unsuffixed
 * search_info, and its result is what isOutOfDate compares with the catalogue's stamp.
 */
#include "db/SearchIndex.h"

#include "db/Sql.h"
#include "db/SqlFile.h"

#include <QSqlError>

QString SearchIndex::headTable(const QString &suffix)
{
    return QStringLiteral("search_head") + suffix;
}

// Parts are numbered from 1, and the suffix follows the number: part 3 with "_new" is
// search_3_new.
QString SearchIndex::partTable(int part, const QString &suffix)
{
    return QStringLiteral("search_%1").arg(part) + suffix;
}

QString SearchIndex::infoTable(const QString &suffix)
{
    return QStringLiteral("search_info") + suffix;
}

QStringList SearchIndex::indexTables(int parts)
{
    QStringList result{headTable()};
    for (int part = 1; part <= parts; ++part)
        result << partTable(part);
    return result;
}

QStringList SearchIndex::tables(int parts)
{
    return indexTables(parts) << infoTable();
}

QStringList SearchIndex::createStatements(int parts, const QString &suffix)
{
    const QStringList file = SqlFile::statements(QStringLiteral(":/lumo/db/search.sql"));
    const QString headHead = QStringLiteral("CREATE TABLE search_head ");
    const QString partHead = QStringLiteral("CREATE TABLE search_part ");
    const QString infoHead = QStringLiteral("CREATE TABLE search_info ");
    QStringList result;
    // Each template is known by its opening words, which are cut off and replaced by the real
    // name; a statement with another opening is passed over. The rest is appended after arg(), so
    // a percent sign in a definition is never taken for a place marker.
    for (const QString &statement : file) {
        if (statement.startsWith(headHead)) {
            result << QStringLiteral("CREATE TABLE %1 ").arg(headTable(suffix))
                    + statement.mid(headHead.size());
        } else if (statement.startsWith(partHead)) {
            // The one part template yields a table per part: 12 parts give search_1 to search_12,
            // all with the same definition.
            for (int part = 1; part <= parts; ++part)
                result << QStringLiteral("CREATE TABLE %1 ").arg(partTable(part, suffix))
                        + statement.mid(partHead.size());
        } else if (statement.startsWith(infoHead)) {
            result << QStringLiteral("CREATE TABLE %1 ").arg(infoTable(suffix))
                    + statement.mid(infoHead.size());
        }
    }
    return result;
}

Reply<SearchIndex::Info> SearchIndex::info(const QString &connection, QString *why)
{
    QSqlQuery q = Sql::run(QStringLiteral("SELECT version, parts, poems FROM search_info LIMIT 1"),
                           {}, connection);
    // A server away says nothing of the index.
    if (!Sql::answered(q)) {
        if (why)
            *why = Sql::reason(q, connection);
        return {};
    }
    // A refusal, such as for a missing table, is an answer and means no index; its text goes to
    // why, while an empty table leaves why empty.
    if (q.lastError().isValid() || !q.next()) {
        if (why)
            *why = q.lastError().isValid() ? q.lastError().databaseText() : QString();
        return Reply<Info>::none();
    }
    Info info;
    info.version = q.value(0).toString();
    info.parts = q.value(1).toInt();
    info.poems = q.value(2).toInt();
    // A record without parts counts as no index.
    if (info.parts <= 0)
        return Reply<Info>::none();
    return info;
}

bool SearchIndex::isOutOfDate(const Info &index, const QString &connection)
{
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT version FROM catalogue_info LIMIT 1"), {}, connection);
    // Versions are compared only for equality, so an older catalogue differs as much as a newer
    // one.
    return !q.lastError().isValid() && q.next() && q.value(0).toString() != index.version;
}
