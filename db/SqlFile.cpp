/*
 * Splits an SQL resource into statements line by line; a file that cannot be opened gives an empty
 * list.
 */
#include "db/SqlFile.h"

#include <QFile>

QStringList SqlFile::statements(const QString &resource)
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
            // Trimmed first, so that the one character cut is the semicolon and not the newline.
            result << current.trimmed().chopped(1);
            current.clear();
        }
    }
    return result;
}
