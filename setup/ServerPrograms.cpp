/*
 * Builds one ordered folder list without duplicates, looks up each of names() in it at
 * construction, and answers later questions from the stored result. A program installed afterwards
 * is seen only by a new object.
 */
#include "setup/ServerPrograms.h"

#include <QStandardPaths>

ServerPrograms::ServerPrograms(const QString &path, const QStringList &usual)
{
    // Skips empty parts, which a shell would take as the current folder.
    for (const QString &folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString &folder : usual) {
        // A folder already in PATH keeps its earlier place: /usr/bin:/bin is followed by
        // /usr/local/sbin, /usr/local/bin and /usr/sbin only.
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString &name : names()) {
        const QString at = QStandardPaths::findExecutable(name, folders);
        if (!at.isEmpty())
            found.insert(name, at);
    }
}

QStringList ServerPrograms::names()
{
    return {QStringLiteral("mariadbd"), QStringLiteral("mariadb-install-db"),
            QStringLiteral("mariadb"), QStringLiteral("mariadb-admin")};
}

QStringList ServerPrograms::usualFolders()
{
    return {QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin"),
            QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")};
}

QString ServerPrograms::program(const QString &name) const
{
    return found.value(name);
}

QStringList ServerPrograms::missing() const
{
    QStringList absent;
    for (const QString &name : names()) {
        if (!found.contains(name))
            absent << name;
    }
    return absent;
}

QString ServerPrograms::searchPath() const
{
    return folders.join(QLatin1Char(':'));
}
