/*
 * Runs the bundled schema script one statement at a time and stops at the first error; nothing
 * here undoes the statements that ran before it.
 */
#include "db/Schema.h"

#include "db/Sql.h"
#include "db/SqlFile.h"

#include <QSqlError>

QStringList Schema::statements()
{
    return SqlFile::statements(QStringLiteral(":/lumo/db/schema.sql"));
}

bool Schema::create(const QString &connection, QString *error)
{
    for (const QString &statement : statements()) {
        QSqlQuery q = Sql::run(statement, {}, connection);
        if (q.lastError().isValid()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}
