#pragma once

#include "db/AnthologyText.h"

#include <QCoreApplication>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Builds the search index (db/search.sql) into new tables beside the live ones: the parts
// at the same time, each on a connection of its own, the texts normalized on the way
// (text/SearchText). The import swaps them in with the reading tables in its one RENAME
// TABLE; lumo-import --rebuild-search swaps them in alone.
//
// A Mroonga table whose index build was cut off (a killed server) crashes the server when
// it is dropped, and again at every start while the server retries the drop. REPAIR TABLE
// builds such an index whole, after which the drop is safe; so every table that may have
// been cut off is repaired before it is dropped.
class SearchIndexBuilder
{
    Q_DECLARE_TR_FUNCTIONS(SearchIndexBuilder)

public:
    // A poem as the reading tables hold it.
    struct Poem
    {
        int id = 0;
        QString title;
        QString poet;
        QString text;
        // Its anthologies' own texts: with the text, its other readings (db/OtherReadings).
        AnthologyTexts anthologies;
    };

    // `connection` is open (the import's, which holds the import lock); the parts are
    // built on copies of it.
    explicit SearchIndexBuilder(const QString &connection);

    // Clears what a broken run left (search_*_new, search_*_old), then creates the empty
    // new tables, their indexes off until load() has written them.
    bool prepare();
    // Normalizes and writes the poems (in id order) into the new parts and builds their
    // indexes; then the new search_info with the catalogue stamp. Only on copies of the
    // connection: the import writes the reading tables on it meanwhile.
    bool load(const QList<Poem> &poems, const QString &version);
    // Checks that the new parts still hold what load() wrote.
    bool check();
    // The RENAME TABLE clauses that swap the new tables in, given the tables there are now.
    QStringList renames(const QStringList &existing);
    // The rebuild's own swap, of the index alone, and the old tables' removal.
    bool swap();
    // Drops the tables that the swap replaced. An index that search_info vouched for was
    // built whole and dropped at once; any other part is repaired first, as is every part
    // when `repair` (the rebuild, which may replace a broken index).
    bool dropOld(bool repair = false);
    // Drops the new tables after a failure; the live index stays as it was.
    void discard();

    QString error() const { return message; }
    // Steps done and in all: each poem is written, then indexed in its part and the head.
    std::function<void(qint64, qint64)> progress;
    // The steps of load() for so many poems: its total from the start.
    static qint64 steps(qsizetype poems) { return 3 * qint64(poems); }

    // The tables of the database now.
    static QStringList existingTables(const QString &connection, QString *error);

private:
    enum class State { None, Filling, Building, Built, Unknown };

    bool run(const QString &statement);
    // The tables of the database now, or false with the reason in error().
    bool listTables(QStringList &names);
    // Runs the jobs at once, each on a connection of its own; the first error wins.
    bool parallel(int count, const std::function<QString(int job, const QString &connection)> &job);
    // Repairs a table that may have been cut off, then drops it.
    static QString settle(const QString &table, const QString &connection, bool repair);
    // Writes poems begin to end into a part (from 1) and the head, then builds the part's index.
    QString fillPart(int part, const QList<Poem> &poems, qsizetype begin, qsizetype end,
                     const QString &connection);
    QString insertRows(const QString &table, const QVariantList &values, int rows,
                       const QString &connection, std::unique_ptr<QSqlQuery> &full);
    // ENABLE KEYS of one of SearchIndex::indexTables().
    QString buildIndexes(int table, const QString &connection);
    void advance(qint64 steps);

    QString connection;
    QString message;
    // By SearchIndex::indexTables(); each written by its own thread only.
    std::vector<State> states;
    // Parts whose rows are in the head; its indexes are built once all are.
    std::mutex filling;
    std::condition_variable headReady;
    int filled = 0;
    bool headFailed = false;
    QList<qint64> expected;
    bool replacedWhole = false;
    std::atomic<qint64> done{0};
    qint64 total = 0;
    std::mutex reporting;
};
