#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The reader's own collections: the folders that collections.conf names (group
// "collections", key "paths", folders separated by ";"). The file sits beside lumo.conf in
// $XDG_CONFIG_HOME/lumo/; Lumo writes this one when the reader adds a folder, never
// lumo.conf.
class CollectionsConfig
{
    Q_DECLARE_TR_FUNCTIONS(CollectionsConfig)

public:
    static QString path();
    // The folders in the file's order, each once, blanks dropped; none without a file.
    static QStringList folders();
    // Writes the list (none: the file is removed); false with the reason.
    static bool setFolders(const QStringList &folders, QString *error);
    // Adds a folder after the others, unless it is listed already.
    static bool add(const QString &folder, QString *error);

    // The value of "paths" split into folders.
    static QStringList split(const QString &paths);
};
