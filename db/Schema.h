#pragma once

#include <QString>
#include <QStringList>

// The table definitions of db/schema.sql, compiled into the library.
class Schema
{
public:
    static QStringList statements();
    // Creates whatever of the five tables is missing on the named connection.
    static bool create(const QString &connection, QString *error = nullptr);
};
