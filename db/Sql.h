#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Runs one statement with bound values on a connection (the default one unless named).
// Values are always bound, never spliced into the text: codes and titles come from
// imported outside data.
//
// A reader leaves the window open for days; when the server has gone away (restart,
// idle time-out) the connection is reopened once and the statement run again, unless it
// may have done its work already: a statement that timed out, or a write whose answer
// was lost. Within an action (SqlAction) the first statement left unanswered ends the
// action's talk with the server.
class Sql
{
public:
    static QSqlQuery
    run(const QString &statement, const QVariantList &values = {},
        const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));

    // Whether the server answered the statement that gave this query: it ran, or the server
    // refused it (a missing table is an answer). A query of a statement not sent, or whose
    // connection broke or waited out a lock, is no answer.
    static bool answered(const QSqlQuery &query);

    // Why the server gave no answer to the statement of this query (or why it was not
    // sent), as the driver says.
    static QString
    reason(const QSqlQuery &query,
           const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));

    // Opens a connection and runs its session statements (setSession); a reopened
    // connection gets them again.
    static bool open(const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));
    static void setSession(const QString &connection, const QStringList &statements);
    // A connection that must be encrypted: open() refuses (and closes) a session whose
    // Ssl_version status is empty, and refusal() says why. Over TCP to a shared server the
    // driver's own TLS options are all that ask for encryption.
    static void setEncryptionRequired(const QString &connection, bool required);
    static QString
    refusal(const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));

    // Statements sent so far by this process; the benchmark reports it per action.
    static quint64 statementCount();
    // How often a connection of this process was opened again after it had broken or been
    // closed: the server was away, or restarted, and is back. What was checked of the
    // server's files before may no longer hold.
    static quint64 reconnections();
};
