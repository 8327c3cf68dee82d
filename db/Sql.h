#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Runs one statement with bound values on a connection (the default one unless named).
// Values are always bound, never spliced into the text: codes and titles come from
// imported outside data.
//
// A reader leaves the window open for days; when the server has gone away (restart,
// idle time-out) the connection is reopened once and the statement run again.
class Sql
{
public:
    static QSqlQuery run(const QString &statement, const QVariantList &values = {},
                         const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));

    // Statements sent so far by this process; the benchmark reports it per action.
    static quint64 statementCount();
};
