#pragma once

#include "import/BatchInsert.h"
#include "import/ImportData.h"
#include "import/StagedTables.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

class DbSettings;

// Writes the rows into new tables beside the reading ones and swaps them in with one
// RENAME TABLE, so a reader sees the old collection or the new one, never half of one.
// history and bookmark are never touched. Runs on a connection of its own, which holds the
// database's import lock from open() until the loader goes: one import at a time.
class TableLoader
{
    Q_DECLARE_TR_FUNCTIONS(TableLoader)

public:
    static const QString connectionName;

    explicit TableLoader(const QString &connection = connectionName);
    ~TableLoader();

    // Fails when another import into the same database holds the lock.
    bool open(const DbSettings &settings);
    // The five tables when missing, then empty *_new tables (leftovers of a broken run dropped).
    bool prepare();
    // Cuts each text longer than its column to fit, so that one over-long record neither
    // stops the import nor goes missing (which would shift every later code). The lengths
    // are those of the new tables: call after prepare().
    bool fit(ImportData &data);
    // Texts cut by fit(), by table.column.
    const QMap<QString, int> &cut() const { return cutFields; }
    // The longest start of `text` of at most `characters` characters and `bytes` bytes in
    // UTF-8, as the server counts them: a surrogate pair is one character, never split.
    static QString fitted(const QString &text, qint64 characters, qint64 bytes);

    bool load(const ImportData &data);
    // After load(): the rows of repeat_poem (data.repeats), known only once the search
    // index has normalized the texts.
    bool loadRepeats(const ImportData &data);
    // The stamp of the new catalogue, made by prepare().
    QString version() const { return stamp; }
    // Checks that the new tables still hold what load() wrote, then swaps them in. `more`
    // gives the clauses that swap other new tables in with them (the search index), from
    // the tables there are now.
    bool swap(const std::function<QStringList(const QStringList &existing)> &more = {});
    // Whether the new tables are in (swap() can still fail after, in its clean-up).
    bool swapped() const { return renamed; }
    // Drops the *_new tables after a failure: the reading tables stay as they were.
    void discard();

    QString error() const { return message; }
    // Rows written so far, rows in all.
    std::function<void(qint64, qint64)> progress;
    // The rows load() writes of the data: its total from the start.
    static qint64 steps(const ImportData &data);

    // The reading tables and the extras, in the order they are swapped.
    static QStringList readingTables();
    static QStringList extraTables();
    // The server lock (GET_LOCK) that an import into this database holds.
    static QString lockName(const QString &database);

private:
    bool run(const QString &statement, const QVariantList &values = {});
    bool insert(const QString &on, const QString &table, const QStringList &columns, qint64 rows,
                const BatchInsert::Values &values, const BatchInsert::Size &size, QString &error);

    bool lock(const QString &database);
    bool check();

    QString connection;
    QString message;
    QString lockKey;
    QString stamp;
    bool renamed = false;
    QMap<QString, int> cutFields;
    // Rows that each new table holds after load(), in swap order.
    QList<StagedTables::Expected> expected;
    void advance(qint64 rows);

    std::atomic<qint64> written{0};
    qint64 total = 0;
    std::mutex reporting;
};
