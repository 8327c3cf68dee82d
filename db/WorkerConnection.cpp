/*
 * Lends a job a database connection that lives no longer than the call: cloned, opened, used,
 * closed and removed. Both forms of run differ only in what they clone, and runAll repeats the
 * first on parallel threads. Errors travel as strings, an empty one meaning success.
 */
#include "db/WorkerConnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <thread>
#include <vector>

QString WorkerConnection::run(const QString &from, const QString &name, const Work &work)
{
    return use([&] { return QSqlDatabase::cloneDatabase(from, name); }, name, work);
}

QString WorkerConnection::run(const QSqlDatabase &from, const QString &name, const Work &work)
{
    return use([&] { return QSqlDatabase::cloneDatabase(from, name); }, name, work);
}

QString WorkerConnection::use(const std::function<QSqlDatabase()> &clone, const QString &name,
                              const Work &work)
{
    QString error;
    {
        // Gone before the connection is removed: Qt removes no connection still in use.
        QSqlDatabase db = clone();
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

QString WorkerConnection::runAll(const QString &from, const QString &prefix, int count,
                                 const std::function<QString(int, const QString &)> &work)
{
    // Sized before the threads start: a thread writes only the element of its own number.
    QStringList errors(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            errors[i] = run(from, prefix + QString::number(i),
                            [&](const QString &on) { return work(i, on); });
        });
    }
    // All are waited for, even after a failure, since the threads hold references to this call's
    // variables.
    for (std::thread &t : threads)
        t.join();
    // The lowest job number wins, not the earliest failure in time.
    for (const QString &e : std::as_const(errors))
        if (!e.isEmpty())
            return e;
    return QString();
}
