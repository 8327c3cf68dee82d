#pragma once

#include "tests/TestDb.h"

#include <QByteArray>
#include <QString>

// What the importer's tests share: their scratch database, everything an import writes
// (to say "the database is unchanged"), lumo-import run as a program, and a package's file
// damaged in a way a row of a table names.
class ImportFixture
{
protected:
    // Damage that a row names instead of giving the file's new content.
    static const QString firstRecordRemoved;
    static const QString byteChanged;
    // The file's new bytes: `content`, or the damage it names done to the old ones.
    static QByteArray damaged(const QByteArray &old, const QString &content);

    // A table's rows, sorted, one a line with the cells joined by |.
    QString dump(const QString &table);
    QString readingTables();
    // lumo-import on the folder: its exit status, -1 when it crashed or hung.
    static int runBinary(const QString &folder, QString *output = nullptr);
    // lumo-import refuses the folder, saying `message` and that nothing changed, and the
    // database holds what it held.
    void refused(const QString &folder, const QString &message);

    TestDb db;
};
