#include "db/Sql.h"

#include <QElapsedTimer>
#include <QHash>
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

// A connection closed by a failed reconnect is opened again by the next statement; while
// the server stays away, at most once a second, so that one action does not wait for a
// connect time-out per statement.
bool reopen(QSqlDatabase &db, const QString &connection)
{
    static QHash<QString, QElapsedTimer> lastTry;
    QElapsedTimer &timer = lastTry[connection];
    if (timer.isValid() && timer.elapsed() < 1000)
        return false;
    timer.start();
    db.close();
    if (!db.open())
        return false;
    timer.invalidate();
    return true;
}

} // namespace

QSqlQuery Sql::run(const QString &statement, const QVariantList &values, const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isValid())
        return QSqlQuery(db);
    if (!db.isOpen() && !reopen(db, connection))
        return QSqlQuery(db);
    QSqlQuery query(db);
    if (execute(query, statement, values) || !connectionLost(query.lastError()))
        return query;

    query = QSqlQuery();
    if (!reopen(db, connection))
        return QSqlQuery(db);
    QSqlQuery again(db);
    execute(again, statement, values);
    return again;
}

quint64 Sql::statementCount()
{
    return statements.load();
}
