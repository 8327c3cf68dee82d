/*
 * Sorts a database error into a cause by its native code, so that callers can ask what happened
 * without knowing the codes. Listed codes are looked up first, then the client library's range,
 * and whatever remains counts as a refusal by the server.
 */
#include "db/SqlFailure.h"

#include <QHash>

SqlFailure::Cause SqlFailure::causeOf(const QString &nativeCode)
{
    static const QHash<QString, Cause> codes{
        {QStringLiteral("2006"), Cause::NotSent},  {QStringLiteral("4031"), Cause::NotSent},
        {QStringLiteral("2002"), Cause::Lost},     {QStringLiteral("2013"), Cause::Lost},
        {QStringLiteral("2055"), Cause::Lost},     {QStringLiteral("1205"), Cause::LockWait},
        {QStringLiteral("1969"), Cause::TimedOut}, {QStringLiteral("3024"), Cause::TimedOut},
    };
    const auto known = codes.constFind(nativeCode);
    if (known != codes.constEnd())
        return *known;
    // A code that is empty or not a number fails the conversion and ends as Refused; "2005"
    // becomes Client.
    bool number = false;
    const int code = nativeCode.toInt(&number);
    // The client library's own range: whatever it is, no table is at fault.
    if (number && code >= 2000 && code < 3000)
        return Cause::Client;
    return Cause::Refused;
}

// The dot and closing quote bound the name in the server's message: "note" matches 'lumo.note' but
// not 'lumo.footnote'.
bool SqlFailure::missingTable(const QSqlError &error, const QString &table)
{
    return error.nativeErrorCode() == QLatin1String("1146")
        && error.databaseText().contains(QLatin1Char('.') + table + QLatin1Char('\''));
}

// The quotes enclose the name as the statement wrote it, so a qualified column must be passed with
// its qualifier.
bool SqlFailure::missingColumn(const QSqlError &error, const QString &column)
{
    return error.nativeErrorCode() == QLatin1String("1054")
        && error.databaseText().contains(QLatin1Char('\'') + column + QLatin1Char('\''));
}

// Without the validity test, the empty code of no error would count as Refused.
SqlFailure::SqlFailure(const QSqlError &error)
    : why(error.isValid() ? causeOf(error.nativeErrorCode()) : Cause::None), text(error.text())
{
}
