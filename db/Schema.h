#pragma once

#include <QString>
#include <QStringList>

// The five tables of db/schema.sql, compiled into the library.
class Schema
{
public:
    // The statements of db/schema.sql.
    static QStringList statements();
    // Creates whatever of the five tables is missing on the named connection, and gives
    // an older bookmark table its unique key (duplicates merged into the oldest first).
    // The set-up's work (the importer, the tests); the reader never runs it.
    static bool create(const QString &connection, QString *error = nullptr);
};
