#include "db/Sql.h"

#include "db/ServerWatch.h"
#include "db/SqlAction.h"
#include "db/SqlFailure.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>

#include <atomic>

namespace {

std::atomic<quint64> statements{0};
std::atomic<quint64> reopened{0};

QMutex sharedState;
QHash<QString, QStringList> sessions;
QHash<QString, bool> encrypted;
QHash<QString, QString> refusals;
QHash<QString, QElapsedTimer> lastTry;

// What the error codes mean, from the one table of them (SqlFailure).
bool neverRan(const QSqlError &error)
{
    return SqlFailure(error).neverRan();
}

bool connectionLost(const QSqlError &error)
{
    return SqlFailure(error).connectionLost();
}

// No answer from the server: the connection broke, or a lock held elsewhere outlasted the
// session's wait for it. Any other error is the server's answer.
bool unanswered(const QSqlError &error)
{
    return error.isValid() && !SqlFailure(error).answered();
}

// Whether running the statement a second time, on a new connection, does no harm and is
// worth it. A statement that waited a second or more before the connection broke hit a
// time-out (a frozen server): it would wait as long again. A write whose answer was lost
// may have done its work.
bool repeatable(const QString &statement, const QSqlError &error, qint64 waitedMs)
{
    if (waitedMs >= 1000)
        return false;
    if (neverRan(error))
        return true;
    return statement.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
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

// A connection closed by a failed reconnect is opened again by the next statement. Outside
// an action, at most once a second while the server stays away, so that a run of
// statements does not wait for a connect time-out each; an action tries once and then
// gives up for the rest of it.
bool reopen(QSqlDatabase &db, const QString &connection)
{
    if (!SqlAction::running()) {
        QMutexLocker lock(&sharedState);
        QElapsedTimer &timer = lastTry[connection];
        if (timer.isValid() && timer.elapsed() < 1000)
            return false;
        timer.start();
    }
    db.close();
    QElapsedTimer waited;
    waited.start();
    if (!Sql::open(connection)) {
        // A server that takes the connection but never greets it: frozen.
        if (waited.elapsed() >= 1000)
            ServerWatch::timedOut(connection, db.lastError().text());
        return false;
    }
    ++reopened;
    QMutexLocker lock(&sharedState);
    lastTry.remove(connection);
    return true;
}

} // namespace

QSqlQuery Sql::run(const QString &statement, const QVariantList &values, const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isValid())
        return QSqlQuery(db);
    // The action's server did not answer before: asking again would wait again. Nor is a
    // server that let a statement wait out its time-out asked again until it answers a
    // check: every queued command would wait as long.
    if (!SqlAction::answered())
        return QSqlQuery(db);
    if (!ServerWatch::answering(connection)) {
        SqlAction::giveUp();
        return QSqlQuery(db);
    }
    if (!db.isOpen() && !reopen(db, connection)) {
        SqlAction::giveUp();
        return QSqlQuery(db);
    }
    QSqlQuery query(db);
    QElapsedTimer waited;
    waited.start();
    if (execute(query, statement, values) || !unanswered(query.lastError())) {
        SqlAction::heard();
        return query;
    }
    const QSqlError error = query.lastError();
    if (connectionLost(error) && waited.elapsed() >= 1000)
        ServerWatch::timedOut(connection, error.text());
    if (!connectionLost(error) || !repeatable(statement, error, waited.elapsed())) {
        SqlAction::giveUp();
        return query;
    }

    query = QSqlQuery();
    if (!reopen(db, connection)) {
        SqlAction::giveUp();
        return QSqlQuery(db);
    }
    QSqlQuery again(db);
    if (execute(again, statement, values) || !unanswered(again.lastError()))
        SqlAction::heard();
    else
        SqlAction::giveUp();
    return again;
}

bool Sql::answered(const QSqlQuery &query)
{
    if (query.isActive())
        return true;
    const QSqlError error = query.lastError();
    return error.isValid() && !unanswered(error);
}

QString Sql::reason(const QSqlQuery &query, const QString &connection)
{
    if (query.lastError().isValid())
        return query.lastError().text();
    // Never sent: the connection could not be opened, or the server is known to be away.
    const QSqlError opening = QSqlDatabase::database(connection, false).lastError();
    if (opening.isValid())
        return opening.text();
    return ServerWatch::reason(connection);
}

bool Sql::open(const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.open())
        return false;
    QStringList session;
    bool mustEncrypt = false;
    {
        QMutexLocker lock(&sharedState);
        session = sessions.value(connection);
        mustEncrypt = encrypted.value(connection);
        refusals.remove(connection);
    }
    if (mustEncrypt) {
        QSqlQuery status(db);
        QString version;
        if (execute(status, QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_version'"), {})
            && status.next())
            version = status.value(1).toString();
        if (version.isEmpty()) {
            status = QSqlQuery();
            db.close();
            QMutexLocker lock(&sharedState);
            refusals.insert(connection,
                            QStringLiteral("the connection to the server is not encrypted (its "
                                           "Ssl_version is empty), and the settings require TLS "
                                           "(ssl = required): it is not used"));
            return false;
        }
    }
    for (const QString &statement : std::as_const(session)) {
        QSqlQuery q(db);
        execute(q, statement, {});
    }
    return true;
}

void Sql::setSession(const QString &connection, const QStringList &statements)
{
    QMutexLocker lock(&sharedState);
    sessions.insert(connection, statements);
}

void Sql::setEncryptionRequired(const QString &connection, bool required)
{
    QMutexLocker lock(&sharedState);
    encrypted.insert(connection, required);
}

QString Sql::refusal(const QString &connection)
{
    QMutexLocker lock(&sharedState);
    return refusals.value(connection);
}

quint64 Sql::statementCount()
{
    return statements.load();
}

quint64 Sql::reconnections()
{
    return reopened.load();
}
