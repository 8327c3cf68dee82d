#pragma once

#include <QString>
#include <QStringList>

// The five tables of db/schema.sql, compiled into the library.
class Schema
{
public:
    // The CREATE TABLE statements of db/schema.sql.
    static QStringList statements();
    // Creates whatever of the five tables is missing on the named connection.
    static bool create(const QString &connection, QString *error = nullptr);
};
