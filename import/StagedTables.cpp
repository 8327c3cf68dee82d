/*
 * Reads the database's table names from the server, turns a list of tables into the clauses of one
 * RENAME TABLE, and compares row counts before that statement is run. A caller writes into the
 * _new names, checks them, lists what exists and builds the clauses from that list. Nothing is
 * kept between calls; errors come back as text or through a pointer.
 */
#include "import/StagedTables.h"

#include "db/Sql.h"

#include <QSqlError>
#include <QSqlQuery>

QString StagedTables::failure(const QSqlQuery &query, const QString &statement)
{
    return tr("database statement failed: %1\n  %2")
        .arg(query.lastError().text(), statement.simplified());
}

QString StagedTables::newName(const QString &table)
{
    return table + QStringLiteral("_new");
}

QString StagedTables::oldName(const QString &table)
{
    return table + QStringLiteral("_old");
}

bool StagedTables::list(const QString &connection, QStringList &names, QString *error)
{
    QSqlQuery q = Sql::run(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                          "WHERE table_schema = DATABASE()"),
                           {}, connection);
    // Cleared before the error test, so a failed listing leaves an empty list and not the caller's
    // old names.
    names.clear();
    if (q.lastError().isValid()) {
        if (error)
            *error = tr("cannot list the tables: %1").arg(q.lastError().text());
        return false;
    }
    while (q.next())
        names << q.value(0).toString();
    return true;
}

QStringList StagedTables::renames(const QStringList &tables, const QStringList &existing)
{
    // With tsc live and poet not: tsc TO tsc_old, tsc_new TO tsc, poet_new TO poet. RENAME TABLE
    // works from left to right, so the live name has to be freed first.
    QStringList clauses;
    for (const QString &t : tables) {
        // A table that the database has never had just arrives.
        if (existing.contains(t))
            clauses << QStringLiteral("%1 TO %2").arg(t, oldName(t));
        clauses << QStringLiteral("%1 TO %2").arg(newName(t), t);
    }
    return clauses;
}

QString StagedTables::check(const QString &connection, const QList<Expected> &expected,
                            const QString &lock)
{
    // A reconnection would have lost the lock, and another import could have written since.
    QString statement = lock.isNull() ? QStringLiteral("SELECT 1")
                                      : QStringLiteral("SELECT IS_USED_LOCK(?) = CONNECTION_ID()");
    for (const Expected &e : expected)
        statement += QStringLiteral(", (SELECT COUNT(*) FROM %1)").arg(e.table);
    QSqlQuery q =
        Sql::run(statement, lock.isNull() ? QVariantList() : QVariantList{lock}, connection);
    if (q.lastError().isValid() || !q.next())
        return tr("the new tables were changed during the import: %1").arg(q.lastError().text());
    // IS_USED_LOCK gives NULL for a free lock, which reads as 0 here; without a lock the constant
    // 1 passes. An empty list is refused too.
    if (expected.isEmpty() || q.value(0).toInt() != 1)
        return tr("the import lock was lost during the import");
    for (int i = 0; i < expected.size(); ++i) {
        const qint64 rows = q.value(i + 1).toLongLong();
        if (rows != expected.at(i).rows)
            return tr("the new table %1 holds %2 rows instead of %3: it was changed during the "
                      "import")
                .arg(expected.at(i).table)
                .arg(rows)
                .arg(expected.at(i).rows);
    }
    return QString();
}
