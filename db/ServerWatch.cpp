/*
 * Keeps a background check for each connection that stopped answering, in a map guarded by a
 * mutex. timedOut() adds the entry and starts a thread, which retries on a cloned connection until
 * a SELECT succeeds and then sets `done`. The entry stays until a later answering() call joins the
 * thread and erases it.
 */
#include "db/ServerWatch.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

struct Check
{
    std::thread thread;
    std::atomic<bool> done{false};
    QString why;
};

QMutex watched;
QHash<QString, std::shared_ptr<Check>> checks;
std::atomic<bool> quitting{false};

void ask(const QString &connection, const std::shared_ptr<Check> &check)
{
    // Its own connection with the same settings, on this thread: the reader's stays where it
    // is. Each try is bounded by the connection's own time-outs.
    const QString name = connection + QStringLiteral("-watch");
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(connection, name);
        while (!quitting) {
            if (db.open() && QSqlQuery(db).exec(QStringLiteral("SELECT 1")))
                break;
            db.close();
            // Waits a second in ten steps, so that a quitting program is not held up for the whole
            // of it.
            for (int i = 0; i < 10 && !quitting; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    check->done = true;
}

// A check still asking when the program ends is told to stop and waited for.
void stopChecks()
{
    quitting = true;
    QHash<QString, std::shared_ptr<Check>> all;
    {
        // Only the swap is done under the lock; the joins, which may take a connect time-out, are
        // not.
        QMutexLocker lock(&watched);
        all.swap(checks);
    }
    for (const std::shared_ptr<Check> &check : std::as_const(all)) {
        if (check->thread.joinable())
            check->thread.join();
    }
}

} // namespace

bool ServerWatch::answering(const QString &connection)
{
    QMutexLocker lock(&watched);
    const auto it = checks.constFind(connection);
    if (it == checks.cend())
        return true;
    if (!(*it)->done)
        return false;
    (*it)->thread.join();
    checks.erase(it);
    return true;
}

QString ServerWatch::reason(const QString &connection)
{
    QMutexLocker lock(&watched);
    const std::shared_ptr<Check> check = checks.value(connection);
    return check && !check->done ? check->why : QString();
}

void ServerWatch::timedOut(const QString &connection, const QString &why)
{
    if (!answering(connection) || quitting)
        return;
    static const bool stopsAtExit = [] {
        qAddPostRoutine(stopChecks);
        return true;
    }();
    Q_UNUSED(stopsAtExit);
    auto check = std::make_shared<Check>();
    check->why = why;
    // Held until the thread is stored: answering() could otherwise see `done` and join a thread
    // not yet there.
    QMutexLocker lock(&watched);
    checks.insert(connection, check);
    check->thread = std::thread(ask, connection, check);
}
