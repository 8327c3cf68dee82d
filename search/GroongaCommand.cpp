#include "search/GroongaCommand.h"

#include "db/Sql.h"

#include <QJsonDocument>
#include <QSqlError>

#include <atomic>

namespace {

// As the process starts, the server has not been away.
std::atomic<quint64> presentAt{0};

QString escaped(const QString &text, const QString &special)
{
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace

bool GroongaCommand::available(const QString &connection)
{
    // The function exists or not on the server; a server without it refuses the statement.
    // A status touches no table; a server back from away is reconnected by it.
    QSqlQuery q = Sql::run(QStringLiteral("SELECT mroonga_command('status')"), {}, connection);
    return !q.lastError().isValid() && q.next() && !q.value(0).isNull()
        && presentAt.load() == Sql::reconnections();
}

void GroongaCommand::objectsPresent(quint64 reconnections)
{
    presentAt = reconnections;
}

QString GroongaCommand::phrase(const QString &word)
{
    return QLatin1Char('"') + escaped(word, QStringLiteral("\"\\")) + QLatin1Char('"');
}

QString GroongaCommand::query(const QStringList &words)
{
    QStringList phrases;
    for (const QString &w : words)
        phrases << phrase(w);
    return phrases.join(QLatin1Char(' '));
}

QString GroongaCommand::value(const QString &text)
{
    QString out = QStringLiteral("\"");
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
        case '\\':
            out += QLatin1Char('\\');
            out += c;
            break;
        // A line break ends a command even inside quotes: these are written as the escapes
        // Groonga reads.
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            // No escape for any other control character, and a NUL ends the command where
            // it stands: refused, rather than sent cut.
            if (c.category() == QChar::Other_Control)
                return QString();
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString GroongaCommand::select(const QString &table, const QString &matchColumns,
                               const QStringList &words, const QString &output)
{
    const QString columns = value(matchColumns);
    const QString searched = value(query(words));
    const QString shown = output.isEmpty() ? QString() : value(output);
    if (columns.isNull() || searched.isNull() || (!output.isEmpty() && shown.isNull()))
        return QString();
    const QString command = QStringLiteral("select --table %1 --match_columns %2 --query %3")
                                .arg(table, columns, searched);
    if (output.isEmpty())
        return command + QStringLiteral(" --limit 0 --output_columns _id");
    return command
        + QStringLiteral(" --output_columns %1 --sortby _key --offset 0 --limit -1").arg(shown);
}

std::optional<GroongaCommand::Result> GroongaCommand::result(const QString &answer)
{
    // [[[hits], [[name, type], ...], row, row, ...]]
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(answer.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    const QJsonArray set = doc.array().at(0).toArray();
    const QJsonArray count = set.at(0).toArray();
    if (count.isEmpty() || !count.at(0).isDouble())
        return std::nullopt;
    Result r;
    r.hits = count.at(0).toInt();
    for (qsizetype i = 2; i < set.size(); ++i)
        r.rows.append(set.at(i));
    return r;
}

QSqlQuery GroongaCommand::run(const QStringList &commands, const QString &connection)
{
    QStringList columns;
    QVariantList values;
    for (const QString &c : commands) {
        // A command refused by value() is not sent: its column is NULL, which result()
        // reads as a failed command.
        if (c.isNull()) {
            columns << QStringLiteral("NULL");
            continue;
        }
        // As a long text: the driver gives a prepared statement's string of a function a
        // buffer of the function's declared size, too short for a select's thousands of ids.
        columns << QStringLiteral(
            "CAST(mroonga_command(?) AS CHAR(16777216) CHARACTER SET utf8mb4)");
        values << c;
    }
    return Sql::run(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), values,
                    connection);
}
