#pragma once

#include <QSqlError>
#include <QString>

// Why a statement failed, read from the server's or the client library's error code: one
// table for every caller, so that the reconnection (Sql) and the search (PoemSearch) never
// disagree about what a code means. The detail is the driver's text.
class SqlFailure
{
public:
    enum class Cause {
        // No failure.
        None,
        // The statement never reached a server that could run it: CR_SERVER_GONE_ERROR
        // (2006), or ER_CLIENT_INTERACTION_TIMEOUT (4031), the idle connection closed
        // before it was read.
        NotSent,
        // The connection broke, perhaps while the statement ran: CR_SERVER_LOST (2013, also
        // a read or write time-out), CR_CONNECTION_ERROR (2002), CR_SERVER_LOST_EXTENDED
        // (2055).
        Lost,
        // Another failure of the client library (2000 to 2999): the connection's, never the
        // tables'.
        Client,
        // A lock held elsewhere outlasted the session's wait for it (ER_LOCK_WAIT_TIMEOUT).
        LockWait,
        // The server stopped the statement at its time limit: MariaDB's
        // ER_STATEMENT_TIMEOUT (1969), MySQL's ER_QUERY_TIMEOUT (3024).
        TimedOut,
        // Any other error: the server's answer about the statement or its tables.
        Refused,
    };

    // The one table of the codes.
    static Cause causeOf(const QString &nativeCode);
    // Whether the server refused a statement for a table that does not exist
    // (ER_NO_SUCH_TABLE, 1146) and names `table`: one an older import did not write.
    static bool missingTable(const QSqlError &error, const QString &table);
    // Whether it refused one for a column that does not exist (ER_BAD_FIELD_ERROR, 1054)
    // and names `column`: one an older build of an index did not write.
    static bool missingColumn(const QSqlError &error, const QString &column);

    SqlFailure() = default;
    explicit SqlFailure(const QSqlError &error);
    SqlFailure(Cause cause, const QString &detail) : why(cause), text(detail) { }

    Cause cause() const { return why; }
    QString detail() const { return text; }

    // The statement did not run: sending it again does no harm.
    bool neverRan() const { return why == Cause::NotSent; }
    // The connection is gone; it is opened again before the next statement.
    bool connectionLost() const { return why == Cause::NotSent || why == Cause::Lost; }
    // The server answered: the failure says something of the statement, not of a server
    // that was away or waited out a lock.
    bool answered() const { return !connectionLost() && why != Cause::LockWait; }
    // A failure for a moment (the server away, busy or slow), which a later try may not
    // meet; false for the server's own refusal, which says the tables cannot be used.
    bool passing() const { return why != Cause::Refused && why != Cause::None; }

private:
    Cause why = Cause::None;
    QString text;
};
