#include "Schema.h"

#include "Sql.h"

#include <QFile>
#include <QSqlError>

QStringList Schema::statements(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList result;
    QString current;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            result << current.trimmed().chopped(1);
            current.clear();
        }
    }
    return result;
}

bool Schema::create(const QString &connection, QString *error)
{
    for (const QString &statement : statements()) {
        QSqlQuery q = Sql::run(statement, {}, connection);
        if (q.lastError().isValid()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}
