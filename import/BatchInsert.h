#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Rows into one table, many to a statement: the bound values of a statement stay well
// under the protocol's 65535 and its bytes well under a default max_allowed_packet
// (16 MB). One prepared statement per number of rows, so nearly every batch reuses one.
class BatchInsert
{
    Q_DECLARE_TR_FUNCTIONS(BatchInsert)

public:
    BatchInsert(const QString &connection, const QString &table, const QStringList &columns);

    // Appends the values of row `row` (one per column) to `out`.
    using Values = std::function<void(qint64 row, QVariantList &out)>;
    // About how many bytes a row takes in a statement.
    using Size = std::function<qint64(qint64 row)>;

    // Writes rows 0 to rows - 1; `done` hears how many rows each batch wrote. The error, or
    // empty.
    QString write(qint64 rows, const Values &values, const Size &size,
                  const std::function<void(int rows)> &done = {}) const;

private:
    QString connection;
    QString table;
    QStringList columns;
};
