/*
 * Lends a job a freshly cloned database connection and passes back its error text, or an empty
 * string when nothing failed.
 */
#include "import/WorkerConnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

QString WorkerConnection::run(const QString &from, const QString &name,
                              const std::function<QString(const QString &connection)> &work)
{
    QString error;
    {
        // This block ends the life of db, because removeDatabase() below needs the connection's
        // handles gone first.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(from, name);
        if (!db.open())
            error = tr("cannot open another connection: %1").arg(db.lastError().text());
        else if (!QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4")))
            error = tr("cannot set the connection's character set");
        else
            error = work(name);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}
