#pragma once

#include "import/Anthology.h"
#include "import/Collection.h"
#include "import/PackageManifest.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// Reads the chinese-poetry package (the folder that holds dist/) into memory, all of it,
// before the database is touched: a missing, empty or malformed file must leave the
// database as it was. It reads exactly the files of the package's list (PackageManifest).
// Files are parsed on several threads; the result is in a fixed order all the same.
class PackageReader
{
    Q_DECLARE_TR_FUNCTIONS(PackageReader)

public:
    bool read(const QString &folder);
    QString error() const { return message; }

    // In code order: dynasty A first, 诗经 first within it.
    QList<Collection> collections;
    QList<Anthology> anthologies;
    // Tonal patterns by the poem's id in the package, lines joined by line feeds.
    QHash<QString, QString> strains;
    // Records left out, by reason.
    QMap<QString, int> skipped;

    // Called on the reading thread after each parsed file: files done, files in all, poems so far.
    std::function<void(int, int, qint64)> progress;

    // The files that the import would read in the package in `folder`, found on disk:
    // how the list of a version is made (lumo-import --manifest).
    static std::optional<PackageManifest> manifestOf(const QString &folder, QString *error);

private:
    QString message;
};
