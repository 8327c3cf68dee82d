#pragma once

#include "import/SourcePoem.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>

// One of the reader's own collections, read whole before the database is touched: its
// collection.json ({"name", "dynasty", "source"}) and every other .json file of the
// folder, each a list of records of the package's shape (title, author, paragraphs,
// optional notes). Bad input is refused or counted as the package's is.
class CollectionFolder
{
    Q_DECLARE_TR_FUNCTIONS(CollectionFolder)

public:
    static QString descriptionFileName() { return QStringLiteral("collection.json"); }

    struct Poem
    {
        QString file; // the file's name in the folder
        SourcePoem poem;
    };

    bool read(const QString &folder);
    QString error() const { return message; }

    QString folder;
    QString name;
    QString dynasty; // by name: one of the package's, or a new one
    QString source; // how the reader is told where the poems come from
    QList<Poem> poems; // files by name, records in file order
    // Records left out, by reason.
    QMap<QString, int> skipped;

private:
    bool readFile(const QString &file);

    QString message;
};
