/*
 * Creates and fills the summary tables that Catalogue reads while a version stamp is there. The
 * filling statements run in order on one named connection and stop at the first failure. The row
 * with the stamp is written last, so within fill() it appears only after the lists and counts are
 * in place.
 */
#include "db/CatalogueSummary.h"

#include "db/Sql.h"
#include "db/SqlFile.h"

#include <QRegularExpression>
#include <QSqlError>

QStringList CatalogueSummary::tables()
{
    return {QStringLiteral("catalogue_dynasty"), QStringLiteral("catalogue_poet"),
            QStringLiteral("catalogue_poet_list"), QStringLiteral("catalogue_poem_list"),
            QStringLiteral("catalogue_info")};
}

QStringList CatalogueSummary::createStatements(const QString &suffix)
{
    QStringList result = SqlFile::statements(QStringLiteral(":/lumo/db/extras.sql"));
    if (!suffix.isEmpty()) {
        // With the suffix "_new", "CREATE TABLE IF NOT EXISTS catalogue_poet" becomes "CREATE
        // TABLE catalogue_poet_new". Without IF NOT EXISTS, a table left over under that name is
        // an error and is not silently filled a second time.
        static const QRegularExpression create(QStringLiteral("CREATE TABLE IF NOT EXISTS (\\w+)"));
        for (QString &statement : result)
            statement.replace(create, QStringLiteral("CREATE TABLE \\1") + suffix);
    }
    return result;
}

namespace {

bool runAll(const QString &connection, const QStringList &statements,
            const QVariantList &lastValues, QString *error)
{
    for (const QString &statement : statements) {
        // Comparing addresses finds the last element itself, even if an earlier statement has the
        // same text. Only that one receives the bound values, so placeholders may stand in the
        // last statement alone.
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

bool CatalogueSummary::fillLists(const QString &connection, const QString &suffix, QString *error)
{
    const QString sep = QString(separator());
    // The length limit comes first because GROUP_CONCAT cuts off longer results; it holds for one
    // session, so fillCounts() sets it again. Both lists are ordered by poemno because packed()
    // pairs them by position. GROUP_CONCAT skips NULL, so a NULL caption makes the counts differ
    // and the reader falls back to tsc.
    return runAll(
        connection,
        {longLists,
         QStringLiteral("INSERT INTO catalogue_dynasty%1 (dynastyno, dynasty) "
                        "SELECT DISTINCT dynastyno, dynasty FROM tsc%1")
             .arg(suffix),
         QStringLiteral("INSERT INTO catalogue_poem_list%1 (dynastyno, poetno, poemnos, captions) "
                        "SELECT dynastyno, poetno, "
                        "GROUP_CONCAT(poemno ORDER BY poemno SEPARATOR '%2'), "
                        "GROUP_CONCAT(caption ORDER BY poemno SEPARATOR '%2') "
                        "FROM tsc%1 GROUP BY dynastyno, poetno")
             .arg(suffix, sep)},
        {}, error);
}

bool CatalogueSummary::fillCounts(const QString &connection, const QString &suffix,
                                  const QString &version, QString *error)
{
    const QString sep = QString(separator());
    // The order matters: catalogue_poet_list is built from the catalogue_poet rows written just
    // before it. The version binds to the single question mark in the last statement.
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

bool CatalogueSummary::fill(const QString &connection, const QString &suffix,
                            const QString &version, QString *error)
{
    // If the lists fail, the counts are not attempted and no stamp is written.
    return fillLists(connection, suffix, error) && fillCounts(connection, suffix, version, error);
}
