#pragma once

#include <QString>
#include <QStringList>

// The tables of db/schema.sql, compiled into the library: the reading tables, and each
// reader's memory (history, bookmarks) in the database's memory database behind views.
class Schema
{
public:
    // The statements of db/schema.sql, for a database of the given name (its memory
    // database is named after it: "lumo" keeps "lumo_memory").
    static QStringList statements(const QString &database = QStringLiteral("lumo"));
    // The memory database of a database.
    static QString memoryDatabase(const QString &database);
    // Creates whatever is missing on the named connection: the reading tables; the memory
    // database, its tables and the views onto them, moving the rows of a history or
    // bookmark table from before readers were told apart to the reader "lumo" (a bookmark
    // table's duplicates merged into the oldest first). The administrator's and the tests'
    // work; the reader never runs it.
    static bool create(const QString &connection, QString *error = nullptr);
    // The reading tables alone: what the importer, which has no right to the readers'
    // memory, makes when they are missing.
    static bool createReading(const QString &connection, QString *error = nullptr);

private:
    static bool runAll(const QStringList &statements, const QString &connection, QString *error);
};
