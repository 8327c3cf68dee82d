#include "Sql.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <atomic>

namespace {

std::atomic<quint64> statements{0};

bool connectionLost(const QSqlError &error)
{
    // CR_SERVER_GONE_ERROR, CR_SERVER_LOST, CR_CONNECTION_ERROR, CR_SERVER_LOST_EXTENDED,
    // and the server's ER_CLIENT_INTERACTION_TIMEOUT.
    static const QStringList codes{QStringLiteral("2006"), QStringLiteral("2013"),
                                   QStringLiteral("2002"), QStringLiteral("2055"),
                                   QStringLiteral("4031")};
    return codes.contains(error.nativeErrorCode());
}

bool execute(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    ++statements;
    query.setForwardOnly(true);
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

QSqlQuery Sql::run(const QString &statement, const QVariantList &values, const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery query(db);
    if (execute(query, statement, values) || !connectionLost(query.lastError()))
        return query;

    query = QSqlQuery();
    db.close();
    if (!db.open())
        return QSqlQuery(db);
    QSqlQuery again(db);
    execute(again, statement, values);
    return again;
}

quint64 Sql::statementCount()
{
    return statements.load();
}
