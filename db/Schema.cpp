/*
 * Turns the SQL file compiled into the program into statements for one database and runs them in
 * file order. The file is written for the name "lumo_memory"; statements() puts the connected
 * database's own memory name in its place before anything is sent. Both public creators take their
 * list from there and hand it to runAll.
 */
#include "db/Schema.h"

#include "db/Sql.h"
#include "db/SqlFile.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace {

const QString memoryMark = QStringLiteral("`lumo_memory`");

// The statements up to the memory database's are the reading tables'.
qsizetype memoryStart(const QStringList &statements)
{
    for (qsizetype i = 0; i < statements.size(); ++i)
        if (statements.at(i).startsWith(QStringLiteral("CREATE DATABASE IF NOT EXISTS ")
                                        + memoryMark))
            return i;
    return statements.size();
}

QString databaseOf(const QString &connection)
{
    // Passing false looks the connection up without opening it; the name is the one it was
    // configured with.
    const QString name = QSqlDatabase::database(connection, false).databaseName();
    return name.isEmpty() ? QStringLiteral("lumo") : name;
}

} // namespace

QString Schema::memoryDatabase(const QString &database)
{
    return database + QStringLiteral("_memory");
}

QStringList Schema::statements(const QString &database)
{
    QStringList all = SqlFile::statements(QStringLiteral(":/lumo/db/schema.sql"));
    const QString memory = QLatin1Char('`') + memoryDatabase(database) + QLatin1Char('`');
    // The backquotes are part of the match, so only the whole identifier is replaced: for a
    // database "test", `lumo_memory` becomes `test_memory`.
    for (QString &statement : all)
        statement.replace(memoryMark, memory);
    return all;
}

bool Schema::runAll(const QStringList &statements, const QString &connection, QString *error)
{
    // Order matters, as later statements may build on earlier ones. After an error the rest is not
    // run, and what ran before is not undone here.
    for (const QString &statement : statements) {
        QSqlQuery q = Sql::run(statement, {}, connection);
        if (q.lastError().isValid()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

bool Schema::create(const QString &connection, QString *error)
{
    return runAll(statements(databaseOf(connection)), connection, error);
}

bool Schema::createReading(const QString &connection, QString *error)
{
    const QStringList all = statements(databaseOf(connection));
    return runAll(all.mid(0, memoryStart(all)), connection, error);
}
