#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class QSqlDatabase;

// A connection of its own for one worker thread: cloned from another connection under a
// new name, opened, set to utf8mb4, handed to the work, then closed and removed again.
// Called on the worker thread, which is the one that may use it. The importer's parallel
// loads and index builds, the concordance's readers and the index check all work so.
class WorkerConnection
{
    Q_DECLARE_TR_FUNCTIONS(WorkerConnection)

public:
    using Work = std::function<QString(const QString &connection)>;

    // The work's error, or why the connection could not be had; empty when all went well.
    // Cloned by the other connection's name, which any thread may do.
    static QString run(const QString &from, const QString &name, const Work &work);
    // Cloned from a handle that was read on the other connection's own thread.
    static QString run(const QSqlDatabase &from, const QString &name, const Work &work);
    // `count` jobs at once, each on a thread and a connection of its own (named `prefix`
    // and the job's number); the first job's error that is not empty, else empty.
    static QString runAll(const QString &from, const QString &prefix, int count,
                          const std::function<QString(int job, const QString &connection)> &work);

private:
    static QString use(const std::function<QSqlDatabase()> &clone, const QString &name,
                       const Work &work);
};
