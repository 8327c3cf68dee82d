#pragma once

#include "db/Reply.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The tables of the search index (db/search.sql): search_head with every poem, parts
// search_1 to search_N, each a range of ids, and search_info. Their names and definitions
// in one place for the importer, the reader and the tests.
class SearchIndex
{
public:
    // The parts an index is built in: enough that the server builds it on most of its
    // cores at once, few enough that a search for a rare word stays a few dozen statements.
    static constexpr int partCount = 12;

    static QString headTable(const QString &suffix = QString());
    static QString partTable(int part, const QString &suffix = QString());
    static QString infoTable(const QString &suffix = QString());
    // The Mroonga tables: search_head, then the parts in id order.
    static QStringList indexTables(int parts = partCount);
    // All of them, search_info last.
    static QStringList tables(int parts = partCount);
    // CREATE TABLE statements of all of them, each name with the suffix.
    static QStringList createStatements(int parts, const QString &suffix);

    struct Info
    {
        QString version;
        int parts = 0;
        int poems = 0;
    };
    // The index on the connection; no row when there is none, no answer when the server
    // gave none (why says so, either way).
    static Reply<Info>
    info(const QString &connection = QLatin1String(QSqlDatabase::defaultConnection),
         QString *why = nullptr);
    // Whether the index was built for another catalogue than the one beside it: the
    // import's stamp (catalogue_info) names another version. A catalogue without the
    // stamp, or one that cannot be read now, is taken to match.
    static bool
    isOutOfDate(const Info &index,
                const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));
};
