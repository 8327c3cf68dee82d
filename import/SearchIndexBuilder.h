#pragma once

#include "import/StagedTables.h"
#include "poem/AnthologyText.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// Builds the search index (search/search.sql) as a set of tables of its own, under a name
// never used before (SearchIndex::newSet()): the parts at the same time, each on a
// connection of its own, the texts normalized on the way (text/SearchText), and a new
// search_info that names the set. The import swaps that search_info in with the reading
// tables in its one RENAME TABLE; lumo-import --rebuild-search swaps it in alone. No table
// of the engine's is ever renamed, so an old index, however broken, is never in the way:
// its tables are dropped after the swap where they can be, and left for the next build
// where they cannot.
//
// Each build also records the hits of a few fixed characters (SearchIndex::probes()) in
// every full-text index, checked against a scan of the texts it wrote; the reader compares
// them with what the engine finds later, which a damaged index file would change.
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
        // How well known it is (text/Prominence); above 0 it is in the known table too.
        int prominence = 0;
    };

    // `connection` is open (the import's, which holds the import lock); the parts are
    // built on copies of it.
    explicit SearchIndexBuilder(const QString &connection);

    // Creates the empty tables of a new set, their indexes off until load() has written
    // them, and an empty search_info_new.
    bool prepare();
    // Normalizes and writes the poems (in id order) into the new parts and builds their
    // indexes; then the probes and the new search_info with the catalogue stamp. Only on
    // copies of the connection: the import writes the reading tables on it meanwhile.
    bool load(const QList<Poem> &poems, const QString &version);
    // Checks that the new tables still hold what load() wrote.
    bool check();
    // The RENAME TABLE clauses that put the new search_info in place, given the tables
    // there are now.
    QStringList renames(const QStringList &existing);
    // The rebuild's own swap, of the index alone, and the old tables' removal.
    bool swap();
    // Drops every table of the index but those of the set in use. The set that the swap
    // replaced was built whole and is dropped at once; any other table is repaired first,
    // as is every one when `repair` (the rebuild, which may replace a broken index). A
    // table that cannot be dropped stays for the next build (leftOver() says why); false
    // only when the tables cannot be listed.
    bool dropOld(bool repair = false);
    // Drops the new tables after a failure; the live index stays as it was.
    void discard();

    // The new set's name, made by prepare().
    QString set() const { return newSet; }
    QString error() const { return message; }
    // The old tables that dropOld() had to leave, each with the reason.
    QStringList leftOver() const { return left; }
    // Steps done and in all: each poem is written, then indexed in its part and the head.
    std::function<void(qint64, qint64)> progress;
    // Called by load() with each poem's text as the index holds it, normalized, by the
    // poem's place in the list, on the thread of the poem's part (several at once): what
    // else needs every text normalized reads it here rather than normalize it again.
    std::function<void(qsizetype, const QString &)> normalizedText;
    // The steps of load() for so many poems: its total from the start.
    static qint64 steps(qsizetype poems) { return 3 * qint64(poems); }

private:
    enum class State { None, Filling, Building, Built, Unknown };
    // Hits of each probe by index field ("title", "poet", "all"), as a scan finds them.
    using Counts = QHash<QString, QList<int>>;

    bool run(const QString &statement);
    // Runs the jobs at once, each on a connection of its own; the first error wins.
    bool parallel(int count, const std::function<QString(int job, const QString &connection)> &job);
    // Repairs a table that may have been cut off, then drops it; or leaves it, with the
    // reason, when it must not be touched.
    static QString settle(const QString &table, const QString &connection, bool repair);
    // The first of the table's engine objects whose file is missing, or empty.
    static QString missingEngineObject(const QString &table, const QString &connection);
    // Writes poems begin to end into a part (from 1) and the head, then builds the part's
    // index and checks its probes.
    QString fillPart(int part, const QList<Poem> &poems, qsizetype begin, qsizetype end,
                     const QString &connection);
    // Writes the poems of a prominence above 0 into the known table, in their order, and
    // builds its indexes.
    QString fillKnown(const QList<Poem> &poems, const QString &connection);
    // ENABLE KEYS of the table at `table` of SearchIndex::indexTables(), then its probes
    // counted by the engine against `counts`.
    QString buildIndexes(int table, const Counts &counts, const QString &connection);
    void advance(qint64 steps);

    QString connection;
    QString message;
    QString newSet;
    // The set in use before the swap, built whole: its tables need no repair.
    QString replaced;
    bool replacedUnnamed = false;
    QStringList left;
    // By SearchIndex::indexTables(); each written by its own thread only.
    std::vector<State> states;
    // The scan's probe counts, by part (0, the head, is the sum of the parts').
    std::vector<Counts> counts;
    // Parts whose rows are in the head; its indexes are built once all are.
    std::mutex filling;
    std::condition_variable headReady;
    int filled = 0;
    bool headFailed = false;
    QList<StagedTables::Expected> expected;
    std::atomic<qint64> done{0};
    qint64 total = 0;
    std::mutex reporting;
};
