#pragma once

#include "db/Reply.h"

#include <QCoreApplication>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

// The tables of the search index (search/search.sql) and their names, in one place for the
// importer, the reader and the tests. Each build writes a set of tables of its own, under
// a name never used before: search_SET_head with every poem, parts search_SET_1 to
// search_SET_N, each a range of ids, search_SET_known with the better-known poems in order
// of prominence, and search_SET_probe; search_info names the set in use. So a build never meets the tables of another, however broken they are.
class SearchIndex
{
    Q_DECLARE_TR_FUNCTIONS(SearchIndex)

public:
    // The parts an index is built in: enough that the server builds it on most of its
    // cores at once, few enough that a search for a rare word stays a few dozen statements.
    static constexpr int partCount = 12;

    // A name for a new set: the time in milliseconds and a random tail, in base 36.
    static QString newSet();
    static QString headTable(const QString &set);
    static QString partTable(int part, const QString &set);
    static QString knownTable(const QString &set);
    static QString probeTable(const QString &set);
    static QString infoTable(const QString &suffix = QString());
    // The engine's tables of a set: the head, then the parts in id order, then the known.
    static QStringList indexTables(const QString &set, int parts = partCount);
    // All of a set's tables: the engine's, then the probes.
    static QStringList tables(const QString &set, int parts = partCount);
    // The engine's tables of the builds that named no set: search_head, search_1 to search_N.
    static QStringList unnamedTables(int parts = partCount);
    // Whether a table of the database is one of the index's (of any set, also of the
    // names older builds used) other than search_info and its staged copies.
    static bool isIndexTable(const QString &table);
    // The set a table of the index belongs to; empty for a name older builds used.
    static QString setOf(const QString &table);
    // CREATE TABLE statements of a set's tables, and of search_info under `infoSuffix`.
    static QStringList createStatements(const QString &set, int parts, const QString &infoSuffix);

    // The texts that a table of the index holds for each poem, in the order written.
    static QStringList textColumns(int part);
    // The longest title, in characters, that the column of bare titles holds.
    static constexpr int bareLength = 100;
    // The full-text indexes of a table as MATCH() names them, by their probe field name:
    // the head (part 0) has title and poet, a part those and "all" (its texts at once).
    static QList<QPair<QString, QString>> matchIndexes(int part);

    // The characters whose hits a build records in each index and the reader compares:
    // common ones, spread over the range of Han characters, so that a lexicon cut short
    // anywhere loses some of them.
    static QStringList probes();

    struct Info
    {
        QString version;
        int parts = 0;
        int poems = 0;
        QString set;
        // SearchText::version() of the build; empty for an index built before it was recorded.
        QString normalization;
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
    // Whether the index's texts were normalized otherwise than a query is now
    // (SearchText::version()): its hits would not be the words asked for.
    static bool isOtherNormalization(const Info &index);
    // Why a reader of the index refuses it: empty for an index of the current
    // normalization. Search and the concordance both ask before they read it.
    static QString refusal(const Info &index);
    // The tables of the index in use, search_info last; none without one.
    static QStringList liveTables(const QString &connection);

    // The engine's hits for each probe in each full-text index of a table (part 0 the head),
    // by matchIndexes(part) and then probes(), in one statement; nullopt when it fails,
    // with its query in `failed`.
    static std::optional<QList<int>> probeHits(const QString &table, int part,
                                               const QString &connection,
                                               QSqlQuery *failed = nullptr);

    // Compares the engine's hits for the probes with what the build recorded. Empty while
    // they agree; otherwise where they differ (or why they cannot be read). `answered` is
    // false when the server did not answer: nothing is known then.
    static QString damage(const Info &info, const QString &connection, bool *answered = nullptr);
};
