#pragma once

#include "import/ImportData.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

class DbSettings;

// Writes the rows into new tables beside the reading ones and swaps them in with one
// RENAME TABLE, so a reader sees the old collection or the new one, never half of one.
// history and bookmark are never touched. Runs on a connection of its own.
class TableLoader
{
    Q_DECLARE_TR_FUNCTIONS(TableLoader)

public:
    static const QString connectionName;

    explicit TableLoader(const QString &connection = connectionName);
    ~TableLoader();

    bool open(const DbSettings &settings);
    // The five tables when missing, then empty *_new tables (leftovers of a broken run dropped).
    bool prepare();
    bool load(const ImportData &data);
    bool swap();
    // Drops the *_new tables after a failure: the reading tables stay as they were.
    void discard();

    QString error() const { return message; }
    // Rows written so far, rows in all.
    std::function<void(qint64, qint64)> progress;

    // The reading tables and the extras, in the order they are swapped.
    static QStringList readingTables();
    static QStringList extraTables();

private:
    bool run(const QString &statement, const QVariantList &values = {});
    bool insert(const QString &on, const QString &table, const QStringList &columns, qint64 rows,
                const std::function<void(qint64 row, QVariantList &out)> &values,
                const std::function<qint64(qint64 row)> &size, QString &error);

    QString connection;
    QString message;
    void advance(qint64 rows);

    std::atomic<qint64> written{0};
    qint64 total = 0;
    std::mutex reporting;
};
