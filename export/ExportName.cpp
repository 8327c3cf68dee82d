/*
 * Turns a title into a proposed file name and picks an existing folder for the dialog, falling
 * back step by step when the title or the folder is of no use.
 */
#include "export/ExportName.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ExportName::suggest(const QString &title)
{
    return suggest(title, QStringLiteral("txt"));
}

QString ExportName::suggest(const QString &title, const QString &suffix)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(title.size());
    // Trimming first lets a line feed at the end vanish, while one inside the title becomes "_".
    for (const QChar c : title.trimmed())
        name +=
            forbidden.contains(c) || c.category() == QChar::Other_Control ? QLatin1Char('_') : c;
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.size() > maxTitleLength) {
        // If the 80th unit is the first half of a pair, 79 are kept.
        qsizetype cut = maxTitleLength;
        // Never between the halves of a surrogate pair.
        if (name.at(cut - 1).isHighSurrogate())
            --cut;
        name = name.left(cut).trimmed();
    }
    // Tested after the removals, so a title of only dots gets the default name too.
    if (name.isEmpty())
        name = tr("作品");
    return name + QLatin1Char('.') + suffix;
}

QString ExportName::startFolder(const QString &lastUsed)
{
    if (!lastUsed.isEmpty() && QFileInfo(lastUsed).isDir())
        return lastUsed;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}
