#pragma once

#include "import/Anthology.h"
#include "import/Collection.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

// Reads the chinese-poetry package (the folder that holds dist/) into memory, all of it,
// before the database is touched: a malformed file must leave the database as it was.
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
    int fileCount = 0;

    // Called on the reading thread after each parsed file: files done, files in all, poems so far.
    std::function<void(int, int, qint64)> progress;

    // Files of a folder whose names match a pattern, ordered by the number in the name.
    static QStringList numberedFiles(const QString &folder, const QString &pattern);

private:
    QString message;
};
