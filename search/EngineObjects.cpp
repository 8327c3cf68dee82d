/*
 * Asks two things of each engine object in turn, the table first and then its indexes: whether it
 * is registered, and whether it can be inspected. The first that passes one and fails the other is
 * the answer.
 */
#include "search/EngineObjects.h"

#include "db/Sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

QString EngineObjects::missing(const QString &table, const QString &connection)
{
    QStringList objects{table};
    // An index is named after its table, as in table#search_title.
    for (const char *key : {"search_title", "search_poet", "search_all", "search_bare",
                            "search_shared", "search_name"})
        objects << table + QLatin1Char('#') + QLatin1String(key);
    for (const QString &object : std::as_const(objects)) {
        QSqlQuery exists = Sql::run(QStringLiteral("SELECT mroonga_command(?)"),
                                    {QStringLiteral("object_exist ") + object}, connection);
        if (exists.lastError().isValid() || !exists.next())
            return QString(); // not known here: the table is treated as any other
        // Not registered, so not lost: a table need not have every index. Inspecting it would look
        // like a missing file.
        if (exists.value(0).toString() != QLatin1String("true"))
            continue;
        QSqlQuery inspect = Sql::run(QStringLiteral("SELECT mroonga_command(?)"),
                                     {QStringLiteral("object_inspect ") + object}, connection);
        if (inspect.lastError().isValid() || !inspect.next() || inspect.value(0).isNull())
            return object;
    }
    return QString();
}
