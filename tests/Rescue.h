#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A shell command run in the background after some seconds: what ends a freeze or a lock
// if the reader under test did not give up first, so that a reader that waits fails its
// test instead of hanging it. Dropped before its time, it never runs.
class Rescue
{
public:
    Rescue(int seconds, const QString &shellCommand);
    ~Rescue();
    Rescue(const Rescue &) = delete;
    Rescue &operator=(const Rescue &) = delete;

    // Whether the command has run (or is running): a mark it leaves first, since the
    // process's own state is only learnt through an event loop.
    bool acted() const;

private:
    QTemporaryDir dir;
    QProcess process;
};
