#pragma once

#include "import/CollectionFolder.h"
#include "import/ImportData.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// Gives the codes and ids of the reader's own collections, after the package's rows are
// in `data`: their poems take ids after the package's last, so that no key or id of the
// package moves. Each collection's authors are poets of its own, after the last poet of
// their dynasty; a dynasty the package lacks gets the next letter after every code given,
// skipping the template's. A record keeps the code that the kept record (the table
// collection_code, KeptCodes) gives it while its collection, dynasty, file, title, author
// and first line are unchanged; a code once given is never given to another record.
class CollectionCodes
{
    Q_DECLARE_TR_FUNCTIONS(CollectionCodes)

public:
    // One code given to a collection record, now or at an earlier import.
    struct Kept
    {
        QString record; // recordOf() of the record
        QString collection;
        QString dynasty;
        QString author;
        QString dynastyno;
        QString poetno;
        QString poemno;
        bool present = false; // in the collections as imported last
    };

    // What identifies a record across imports; `occurrence` tells identical records apart.
    static QString recordOf(const QString &collection, const QString &dynasty, const QString &file,
                            const SourcePoem &poem, int occurrence);
    bool assign(const QList<CollectionFolder> &collections, const QList<Kept> &kept,
                ImportData &data);
    QString error() const { return message; }
    // Every code given to a collection record, this import's and the earlier ones.
    const QList<Kept> &record() const { return given; }
    int poems() const { return poemCount; }

private:
    QString message;
    QList<Kept> given;
    int poemCount = 0;
};
