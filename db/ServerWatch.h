#pragma once

#include <QString>

// Whether the server of a connection answers, as this process last found it. A statement or
// a connect that waited out its time-out (a frozen server) makes the server count as not
// answering: every later statement on that connection fails at once, without being sent,
// so that queued commands do not each wait as long again. Meanwhile a check in the
// background asks the server on a connection of its own, about once a second; its first
// answer ends it.
class ServerWatch
{
public:
    static bool answering(const QString &connection);
    // Why it does not answer, as the statement that waited was told; empty while it does.
    static QString reason(const QString &connection);
    // A statement on the connection waited out its time-out: starts the check.
    static void timedOut(const QString &connection, const QString &why);
};
