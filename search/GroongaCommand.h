#pragma once

#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

// Groonga's own commands, through Mroonga's mroonga_command(), on a server that offers it:
// Lumo's private instance, where lumo-db creates the function. Groonga's select counts a
// table's hits without the SQL layer's cost for each of them. Nothing binds inside a
// Groonga command, so every value put into one goes through phrase() and value(), by
// Groonga's own rules: a backslash before each character that means something there.
class GroongaCommand
{
public:
    // Whether the connection's server has mroonga_command, and may be given a select: a
    // server that Lumo did not create lacks it (the function bypasses privilege control),
    // and after the server was away (Sql::reconnections()) a select waits until the index
    // check has found every part's engine objects present (objectsPresent()), because a
    // select over a part whose file is gone crashes the server. Meanwhile MATCH … AGAINST
    // serves.
    static bool
    available(const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));
    // Every part's engine objects were found present when Sql::reconnections() was
    // `reconnections`.
    static void objectsPresent(quint64 reconnections);

    // A word as one phrase of Groonga's query syntax: in double quotes, with a backslash
    // before a double quote or a backslash, the only characters a phrase reads specially.
    static QString phrase(const QString &word);
    // Every word required, each one phrase: Groonga's query syntax joins terms by AND.
    static QString query(const QStringList &words);
    // A value as the command line reads it: in double quotes, with a backslash before a
    // double quote or a backslash, and the control characters Groonga has escapes for
    // (\b \f \n \r \t) written as them. A null string for a text with any other control
    // character (a NUL would end the command there).
    static QString value(const QString &text);

    // A select of a table's records whose match columns hold every word; `output` the
    // columns to give (none: the count alone), in id order. A null string when a value is
    // refused; run() sends no such command.
    static QString select(const QString &table, const QString &matchColumns,
                          const QStringList &words, const QString &output = QString());

    // The result of a select: the number of hits and the rows asked for; nullopt when the
    // command failed or its answer cannot be read.
    struct Result
    {
        int hits = 0;
        QJsonArray rows;
    };
    static std::optional<Result> result(const QString &answer);

    // One statement with a mroonga_command() for each command, one column each.
    static QSqlQuery
    run(const QStringList &commands,
        const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));
};
