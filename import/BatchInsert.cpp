/*
 * Writes rows into a table through prepared multi-row INSERT statements. write() gathers rows from
 * the caller's callbacks until the batch is full by parameters or by bytes, takes or prepares the
 * statement for that number of rows, binds the values and executes it. The first error ends the
 * run, and batches executed before it are not undone here.
 */
#include "import/BatchInsert.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

constexpr int maxParameters = 12000;
constexpr qint64 maxBatchBytes = 4 * 1024 * 1024;

} // namespace

BatchInsert::BatchInsert(const QString &connectionName, const QString &tableName,
                         const QStringList &columnNames)
    : connection(connectionName), table(tableName), columns(columnNames)
{
}

QString BatchInsert::write(qint64 rows, const Values &values, const Size &size,
                           const std::function<void(int)> &done) const
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    const int perRow = int(columns.size());
    // The column list must not be empty, as its size is the divisor. Eight columns give 12000 / 8
    // = 1500 rows to a full batch.
    const int fullBatch = maxParameters / perRow;
    const QString tuple = QLatin1Char('(')
        + QStringList(perRow, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    const QString head =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(',')));
    QHash<int, std::shared_ptr<QSqlQuery>> statements;
    QVariantList batch;
    qint64 row = 0;
    while (row < rows) {
        qint64 bytes = 0;
        int count = 0;
        batch.clear();
        // The first row is taken whatever its size, so a row above the byte limit goes out alone
        // instead of stalling the loop.
        while (row < rows && count < fullBatch
               && (count == 0 || bytes + size(row) < maxBatchBytes)) {
            bytes += size(row);
            values(row, batch);
            ++row;
            ++count;
        }
        std::shared_ptr<QSqlQuery> &q = statements[count];
        if (!q) {
            q = std::make_shared<QSqlQuery>(db);
            if (!q->prepare(head + QStringList(count, tuple).join(QLatin1Char(','))))
                return tr("cannot prepare the insert into %1: %2")
                    .arg(table, q->lastError().text());
        }
        // Binding is by position, so `values` must append exactly one value per column for each
        // row.
        for (int i = 0; i < batch.size(); ++i)
            q->bindValue(i, batch.at(i));
        if (!q->exec())
            return tr("insert into %1 failed: %2").arg(table, q->lastError().text());
        if (done)
            done(count);
    }
    return QString();
}
