#pragma once

#include <QString>
#include <QStringList>

// An SQL file among the library's resources (db/schema.sql, db/extras.sql).
class SqlFile
{
public:
    // Its statements, each ending with a semicolon at the end of a line; comment lines
    // left out.
    static QStringList statements(const QString &resource);
};
