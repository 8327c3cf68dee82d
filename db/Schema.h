#pragma once

#include <QString>
#include <QStringList>

// The table definitions of db/schema.sql, compiled into the library.
class Schema
{
public:
    // The statements of an SQL file among the library's resources, each ending with a
    // semicolon at the end of a line; comment lines left out.
    static QStringList statements(const QString &resource = QStringLiteral(":/lumo/db/schema.sql"));
    // Creates whatever of the five tables is missing on the named connection.
    static bool create(const QString &connection, QString *error = nullptr);
};
