#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

// A connection of its own for one of the importer's worker threads: cloned from the
// importer's connection under a new name, opened, set to utf8mb4, handed to the work, then
// closed and removed again. Called on the worker thread, which is the one that may use it.
class WorkerConnection
{
    Q_DECLARE_TR_FUNCTIONS(WorkerConnection)

public:
    // The work's error, or why the connection could not be had; empty when all went well.
    static QString run(const QString &from, const QString &name,
                       const std::function<QString(const QString &connection)> &work);
    // `count` jobs at once, each on a thread and a connection of its own (named `prefix`
    // and the job's number); the first job's error that is not empty, else empty.
    static QString runAll(const QString &from, const QString &prefix, int count,
                          const std::function<QString(int job, const QString &connection)> &work);
};
