#pragma once

#include "import/CollectionCodes.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// The kept record of the collections' codes (table collection_code, import/
// collection_code.sql): read before the codes are given, written beside the reading tables
// and swapped in with them in the same RENAME TABLE. A database that has never imported a
// collection gets no table.
class KeptCodes
{
    Q_DECLARE_TR_FUNCTIONS(KeptCodes)

public:
    static QString table() { return QStringLiteral("collection_code"); }

    explicit KeptCodes(const QString &connection) : connection(connection) { }

    // The record as the database holds it; none without the table.
    bool read();
    const QList<CollectionCodes::Kept> &codes() const { return kept; }

    // The record into a new table; nothing when it is empty and there was none.
    bool write(const QList<CollectionCodes::Kept> &codes);
    // The clauses that swap the new table in, from the tables there are now.
    QStringList renames(const QStringList &existing) const;
    // Whether the new table still holds what write() wrote (true when none was written).
    bool check();
    bool dropOld();
    void discard();

    QString error() const { return message; }

private:
    bool run(const QString &statement, const QVariantList &values = {});

    QString connection;
    QString message;
    QList<CollectionCodes::Kept> kept;
    bool exists = false;
    qint64 written = -1;
};
