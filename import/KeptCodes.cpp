/*
 * Reads the table of kept codes into memory and writes its next version to a staged table beside
 * the live one. read() has to come first: it also finds out whether the table exists, and write()
 * needs that to tell whether an empty list calls for a table. The row count that write() leaves in
 * `written` then steers check() and renames(), which have nothing to do while it is -1. A step
 * that fails returns false and leaves the reason in `message`.
 */
#include "import/KeptCodes.h"

#include "db/Sql.h"
#include "db/SqlFile.h"
#include "import/BatchInsert.h"
#include "import/StagedTables.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

bool KeptCodes::run(const QString &statement, const QVariantList &values)
{
    QSqlQuery q = Sql::run(statement, values, connection);
    if (q.lastError().isValid()) {
        message = StagedTables::failure(q, statement);
        return false;
    }
    return true;
}

bool KeptCodes::read()
{
    kept.clear();
    QStringList tables;
    if (!StagedTables::list(connection, tables, &message))
        return false;
    exists = tables.contains(table());
    // A missing table is no failure: the caller gets true and an empty list.
    if (!exists)
        return true;
    QSqlQuery q = Sql::run(QStringLiteral("SELECT record, collection, dynasty, author, dynastyno, "
                                          "poetno, poemno, present FROM %1 "
                                          "ORDER BY dynastyno, poetno, poemno")
                               .arg(table()),
                           {}, connection);
    if (q.lastError().isValid()) {
        message = tr("cannot read the codes of the collections: %1").arg(q.lastError().text());
        return false;
    }
    while (q.next())
        kept.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                     q.value(6).toString(), q.value(7).toInt() != 0});
    return true;
}

bool KeptCodes::write(const QList<CollectionCodes::Kept> &codes)
{
    // Set to the row count only after the last insert, so a failed or skipped write leaves
    // renames() without clauses.
    written = -1;
    const QString staged = StagedTables::newName(table());
    // Leftovers of an earlier run go first. The staged name must be free, because the CREATE TABLE
    // below has no IF NOT EXISTS.
    if (!run(QStringLiteral("DROP TABLE IF EXISTS %1, %2")
                 .arg(staged, StagedTables::oldName(table()))))
        return false;
    // With a table already there, an empty list still builds an empty one, so that the swap clears
    // the old rows.
    if (codes.isEmpty() && !exists)
        return true;
    for (QString statement :
         SqlFile::statements(QStringLiteral(":/lumo/import/collection_code.sql"))) {
        // The searched text must match the SQL file to the letter; otherwise the statement would
        // run unchanged against the live table's name.
        statement.replace(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + table(),
                          QStringLiteral("CREATE TABLE ") + staged);
        if (!run(statement))
            return false;
    }
    const BatchInsert insert(connection, staged,
                             {QStringLiteral("dynastyno"), QStringLiteral("poetno"),
                              QStringLiteral("poemno"), QStringLiteral("record"),
                              QStringLiteral("collection"), QStringLiteral("dynasty"),
                              QStringLiteral("author"), QStringLiteral("present")});
    const QString failed = insert.write(
        codes.size(),
        [&](qint64 i, QVariantList &out) {
            const CollectionCodes::Kept &k = codes.at(i);
            // Same order as the column list above; the values are matched by position.
            out << k.dynastyno << k.poetno << k.poemno << k.record << k.collection << k.dynasty
                << k.author << int(k.present);
        },
        [&](qint64 i) {
            const CollectionCodes::Kept &k = codes.at(i);
            // A rough row size: names of 4, 1 and 3 characters give 80 + 4 * 8 = 112.
            return qint64(80 + 4 * (k.collection.size() + k.dynasty.size() + k.author.size()));
        });
    if (!failed.isEmpty()) {
        message = failed;
        return false;
    }
    written = codes.size();
    return true;
}

bool KeptCodes::check()
{
    if (written < 0)
        return true;
    message = StagedTables::check(connection, {{StagedTables::newName(table()), written}});
    return message.isEmpty();
}

QStringList KeptCodes::renames(const QStringList &existing) const
{
    return written < 0 ? QStringList() : StagedTables::renames({table()}, existing);
}

bool KeptCodes::dropOld()
{
    return run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(StagedTables::oldName(table())));
}

void KeptCodes::discard()
{
    // The false keeps Qt from opening a closed connection just to clean up.
    if (!QSqlDatabase::database(connection, false).isOpen())
        return;
    // The outcome is ignored, so `message` still holds the failure that led here.
    Sql::run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(StagedTables::newName(table())), {},
             connection);
}
