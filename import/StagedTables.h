#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlQuery;

// Tables written beside the live ones and put in place all at once, as the import's
// loader and the search index's builder both do: their names, the listing of what the
// database holds, the check that each still holds the rows written into it, and the one
// RENAME TABLE that swaps them in.
class StagedTables
{
    Q_DECLARE_TR_FUNCTIONS(StagedTables)

public:
    // What a statement of the staged tables' writers that failed says: the server's error
    // and the statement.
    static QString failure(const QSqlQuery &query, const QString &statement);

    static QString newName(const QString &table);
    static QString oldName(const QString &table);

    // The tables of the database now; false with the reason.
    static bool list(const QString &connection, QStringList &names, QString *error);

    // The clauses of a RENAME TABLE that put each table's new one in its place and the
    // live one, where there is one, aside under its old name.
    static QStringList renames(const QStringList &tables, const QStringList &existing);

    struct Expected
    {
        QString table;
        qint64 rows = 0;
    };
    // Empty when every table holds its rows and the import lock `lock` is still this
    // connection's (none: not asked); otherwise why not. One statement.
    static QString check(const QString &connection, const QList<Expected> &expected,
                         const QString &lock = QString());
};
