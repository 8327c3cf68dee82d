/*
 * Gives a test program a database to itself: the constructor creates it, loads the schema and sets
 * LUMO_DB_NAME, and the destructor drops it. Two named connections share the work, one with no
 * database selected for CREATE and DROP, the other for fixture statements through exec(), which
 * count() and clear() also use. If a connection or the schema fails, the constructor warns and
 * leaves isOpen() false, so check that before running statements.
 */
#include "tests/TestDb.h"

#include "db/DbSettings.h"
#include "db/Schema.h"
#include "db/Sql.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QtTest>

namespace {
const QString adminConnection = QStringLiteral("lumo_test_admin");
const QString scratchConnection = QStringLiteral("lumo_test_scratch");
} // namespace

TestDb::TestDb(const QString &tag)
{
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    program.replace(QLatin1Char('-'), QLatin1Char('_'));
    // Program "draft-typist" as process 4711 with tag "b" gives lumo_test_draft_typist_4711_b;
    // without a tag the name ends at the process id. The id keeps programs that run side by side
    // apart.
    database = QStringLiteral("lumo_test_%1_%2%3")
                   .arg(program)
                   .arg(QCoreApplication::applicationPid())
                   .arg(tag.isEmpty() ? QString() : QLatin1Char('_') + tag);

    DbSettings settings = DbSettings::load();
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), adminConnection);
        // The scratch database does not exist yet, so this connection must log in without naming
        // one.
        settings.name.clear();
        settings.applyTo(admin);
        if (!admin.open()) {
            qWarning("test database server not reachable: %s",
                     qPrintable(admin.lastError().text()));
            return;
        }
        // Process ids come round again, so a run that was killed may have left databases under
        // this very name, and CREATE would fail on them.
        Sql::run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database), {}, adminConnection);
        Sql::run(
            QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Schema::memoryDatabase(database)),
            {}, adminConnection);
        Sql::run(
            QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin")
                .arg(database),
            {}, adminConnection);
    }
    QSqlDatabase scratch = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), scratchConnection);
    settings.name = database;
    settings.applyTo(scratch);
    open = scratch.open();
    if (!open) {
        qWarning("scratch database did not open: %s", qPrintable(scratch.lastError().text()));
        return;
    }
    QString error;
    // An open connection is not enough: from here on, open also stands for a schema that was
    // created.
    open = Schema::create(scratchConnection, &error);
    if (!open)
        qWarning("schema failed: %s", qPrintable(error));
    qputenv("LUMO_DB_NAME", database.toUtf8());
}

TestDb::~TestDb()
{
    if (QSqlDatabase::contains(adminConnection)) {
        Sql::run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database), {}, adminConnection);
        // IF EXISTS covers a constructor that stopped before this database was made.
        Sql::run(
            QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Schema::memoryDatabase(database)),
            {}, adminConnection);
    }
}

QString TestDb::memory() const
{
    return Schema::memoryDatabase(database);
}

QString TestDb::connection() const
{
    return scratchConnection;
}

QSqlQuery TestDb::exec(const QString &statement, const QVariantList &values)
{
    QSqlQuery q = Sql::run(statement, values, scratchConnection);
    // A failed statement only warns; the caller still gets the query back, with no rows to read.
    if (q.lastError().isValid())
        qWarning("fixture statement failed: %s: %s", qPrintable(statement),
                 qPrintable(q.lastError().text()));
    return q;
}

int TestDb::count(const QString &table)
{
    QSqlQuery q = exec(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table));
    // COUNT(*) gives one row even for an empty table, so -1 means that the query failed and 0 that
    // the table is empty.
    return q.next() ? q.value(0).toInt() : -1;
}

void TestDb::clear()
{
    for (const char *table : {"tsc", "poet", "poem", "anthology_text", "repeat_poem", "history",
                              "bookmark", "note", "draft"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}
