#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The MariaDB programs that Lumo's private instance runs. A desktop session's PATH
// usually lacks /usr/sbin, where Debian puts mariadbd, so the usual folders are searched
// after PATH's own.
class ServerPrograms
{
public:
    // Searches the folders of `path` (in PATH's form), then the `usual` ones.
    explicit ServerPrograms(const QString &path = qEnvironmentVariable("PATH"),
                            const QStringList &usual = usualFolders());

    static QStringList names();
    // Where Debian and a build from source put them.
    static QStringList usualFolders();
    // The program's full path, or an empty string when it was not found.
    QString program(const QString &name) const;
    // Those not found, in the order of names().
    QStringList missing() const;
    // A PATH under which the private-database script finds them all.
    QString searchPath() const;

private:
    QStringList folders;
    QMap<QString, QString> found;
};
