#include "import/SearchIndexBuilder.h"

#include "db/SearchIndex.h"
#include "db/Sql.h"
#include "import/WorkerConnection.h"
#include "text/SearchText.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace {

// As the loader's batches: bound parameters well under the protocol's 65535, bytes well
// under a default max_allowed_packet.
constexpr int rowsPerBatch = 2000;
constexpr qint64 maxBatchBytes = 4 * 1024 * 1024;

const QString newSuffix = QStringLiteral("_new");
const QString oldSuffix = QStringLiteral("_old");

QString failure(const QSqlQuery &q, const QString &statement)
{
    return SearchIndexBuilder::tr("database statement failed: %1\n  %2")
        .arg(q.lastError().text(), statement.simplified());
}

// A text as the index holds it: normalized, and never SQL NULL (the columns are NOT NULL).
// The engine reads a NUL as the end of a text, so it becomes a line feed, which the
// search reads as a separator too: what follows it is indexed.
QString indexed(const QString &text)
{
    QString s = SearchText::normalize(text);
    s.replace(QChar(0), QLatin1Char('\n'));
    return s.isNull() ? QString(QLatin1String("")) : s;
}

} // namespace

SearchIndexBuilder::SearchIndexBuilder(const QString &connection) : connection(connection) { }

bool SearchIndexBuilder::run(const QString &statement)
{
    QSqlQuery q = Sql::run(statement, {}, connection);
    if (q.lastError().isValid()) {
        message = failure(q, statement);
        return false;
    }
    return true;
}

QStringList SearchIndexBuilder::existingTables(const QString &connection, QString *error)
{
    QSqlQuery q = Sql::run(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                          "WHERE table_schema = DATABASE()"),
                           {}, connection);
    if (q.lastError().isValid() && error)
        *error = q.lastError().text();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool SearchIndexBuilder::listTables(QStringList &names)
{
    QString error;
    names = existingTables(connection, &error);
    if (error.isEmpty())
        return true;
    message = tr("cannot list the tables: %1").arg(error);
    return false;
}

bool SearchIndexBuilder::parallel(int count,
                                  const std::function<QString(int, const QString &)> &job)
{
    QStringList errors(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            errors[i] =
                WorkerConnection::run(connection, connection + QStringLiteral("_search_%1").arg(i),
                                      [&](const QString &on) { return job(i, on); });
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (const QString &e : std::as_const(errors)) {
        if (!e.isEmpty()) {
            message = e;
            return false;
        }
    }
    return true;
}

QString SearchIndexBuilder::settle(const QString &table, const QString &connection, bool repair)
{
    if (repair) {
        const QString statement = QStringLiteral("REPAIR TABLE %1").arg(table);
        QSqlQuery q = Sql::run(statement, {}, connection);
        if (q.lastError().isValid())
            return failure(q, statement);
        bool broken = false;
        while (q.next())
            broken = broken
                || q.value(2).toString().compare(QLatin1String("error"), Qt::CaseInsensitive) == 0;
        if (broken) {
            // Not safe to drop, and in the way of the next build: moved aside for good.
            const QString aside =
                QStringLiteral("search_lost_%1").arg(QDateTime::currentMSecsSinceEpoch());
            const QString rename = QStringLiteral("RENAME TABLE %1 TO %2_%1").arg(table, aside);
            QSqlQuery r = Sql::run(rename, {}, connection);
            return r.lastError().isValid() ? failure(r, rename) : QString();
        }
    }
    const QString drop = QStringLiteral("DROP TABLE IF EXISTS %1").arg(table);
    QSqlQuery q = Sql::run(drop, {}, connection);
    return q.lastError().isValid() ? failure(q, drop) : QString();
}

bool SearchIndexBuilder::prepare()
{
    QSqlQuery engine =
        Sql::run(QStringLiteral("SELECT COUNT(*) FROM information_schema.engines "
                                "WHERE engine = 'Mroonga' AND support IN ('YES', 'DEFAULT')"),
                 {}, connection);
    if (!engine.next() || engine.value(0).toInt() == 0) {
        message = tr(
            "the database server has no Mroonga engine, which the search index needs: install "
            "mariadb-plugin-mroonga (scripts/setup-deps) and start the server with it (scripts/lumo-db "
            "start does)");
        return false;
    }
    QStringList existing;
    if (!listTables(existing))
        return false;
    // Whatever a broken run left may have been cut off in its index build.
    QStringList leftovers;
    for (const QString &t : existing) {
        if (t.startsWith(QLatin1String("search_")) && !t.startsWith(QLatin1String("search_lost_"))
            && (t.endsWith(newSuffix) || t.endsWith(oldSuffix)))
            leftovers << t;
    }
    if (!leftovers.isEmpty() && !parallel(int(leftovers.size()), [&](int i, const QString &on) {
            return settle(leftovers.at(i), on,
                          leftovers.at(i) != SearchIndex::infoTable(newSuffix)
                              && leftovers.at(i) != SearchIndex::infoTable(oldSuffix));
        }))
        return false;
    for (const QString &statement :
         SearchIndex::createStatements(SearchIndex::partCount, newSuffix))
        if (!run(statement))
            return false;
    states.assign(size_t(SearchIndex::indexTables().size()), State::None);
    // Rows go in without indexing; ENABLE KEYS then builds each index in one pass, which
    // is several times faster than indexing row by row.
    for (const QString &t : SearchIndex::indexTables())
        if (!run(QStringLiteral("ALTER TABLE %1%2 DISABLE KEYS").arg(t, newSuffix)))
            return false;
    std::fill(states.begin(), states.end(), State::Filling);
    return true;
}

void SearchIndexBuilder::advance(qint64 steps)
{
    std::lock_guard<std::mutex> lock(reporting);
    done += steps;
    if (progress)
        progress(done, total);
}

QString SearchIndexBuilder::insertRows(const QString &table, const QVariantList &values, int rows,
                                       const QString &on, std::unique_ptr<QSqlQuery> &full)
{
    const QString head =
        QStringLiteral("INSERT INTO %1 (id, title, poet, body) VALUES ").arg(table);
    const QString tuples = QStringList(rows, QStringLiteral("(?,?,?,?)")).join(QLatin1Char(','));
    QSqlDatabase db = QSqlDatabase::database(on, false);
    // One prepared statement for the full batches, which nearly all are.
    std::unique_ptr<QSqlQuery> once;
    QSqlQuery *q = nullptr;
    if (rows == rowsPerBatch) {
        if (!full) {
            full = std::make_unique<QSqlQuery>(db);
            if (!full->prepare(head + tuples)) {
                const QString error = full->lastError().text();
                full.reset();
                return tr("cannot prepare the insert into %1: %2").arg(table, error);
            }
        }
        q = full.get();
    } else {
        once = std::make_unique<QSqlQuery>(db);
        if (!once->prepare(head + tuples))
            return tr("cannot prepare the insert into %1: %2").arg(table, once->lastError().text());
        q = once.get();
    }
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values.at(i));
    if (!q->exec())
        return tr("insert into %1 failed: %2").arg(table, q->lastError().text());
    return QString();
}

QString SearchIndexBuilder::buildIndexes(int table, const QString &on)
{
    const QString name = SearchIndex::indexTables().at(table) + newSuffix;
    states[size_t(table)] = State::Building;
    const QString statement = QStringLiteral("ALTER TABLE %1 ENABLE KEYS").arg(name);
    QSqlQuery q = Sql::run(statement, {}, on);
    if (q.lastError().isValid()) {
        states[size_t(table)] = State::Unknown;
        return failure(q, statement);
    }
    states[size_t(table)] = State::Built;
    return QString();
}

QString SearchIndexBuilder::fillPart(int part, const QList<Poem> &poems, qsizetype begin,
                                     qsizetype end, const QString &on)
{
    const QString table = SearchIndex::partTable(part, newSuffix);
    const QString head = SearchIndex::headTable(newSuffix);
    std::unique_ptr<QSqlQuery> fullPart, fullHead;
    qsizetype row = begin;
    QString error;
    while (row < end && error.isEmpty()) {
        QVariantList values;
        qint64 bytes = 0;
        int count = 0;
        while (row < end && count < rowsPerBatch && (count == 0 || bytes < maxBatchBytes)) {
            const Poem &p = poems.at(row);
            values << p.id;
            bytes += 16;
            for (const QString &field : {p.title, p.poet, p.text}) {
                const QString stored = indexed(field);
                values << stored;
                bytes += 3 * stored.size();
            }
            ++row;
            ++count;
        }
        // The same rows into the part and into the head.
        error = insertRows(table, values, count, on, fullPart);
        if (error.isEmpty())
            error = insertRows(head, values, count, on, fullHead);
        if (error.isEmpty())
            advance(count);
    }
    fullPart.reset();
    fullHead.reset();
    {
        // The head's indexes are built once every part has written its rows there.
        std::lock_guard<std::mutex> lock(filling);
        ++filled;
        headFailed = headFailed || !error.isEmpty();
    }
    headReady.notify_all();
    if (!error.isEmpty())
        return error;
    error = buildIndexes(part, on);
    if (error.isEmpty())
        advance(end - begin);
    return error;
}

bool SearchIndexBuilder::load(const QList<Poem> &poems, const QString &version)
{
    const int parts = SearchIndex::partCount;
    done = 0;
    // Each poem written, then indexed in its part and in the head.
    total = 3 * poems.size();
    filled = 0;
    headFailed = false;
    expected.clear();
    QList<qsizetype> bounds;
    for (int part = 0; part <= parts; ++part)
        bounds << poems.size() * part / parts;
    expected << poems.size();
    for (int part = 0; part < parts; ++part)
        expected << bounds.at(part + 1) - bounds.at(part);
    return parallel(parts + 1, [&](int job, const QString &on) {
        if (job < parts)
            return fillPart(job + 1, poems, bounds.at(job), bounds.at(job + 1), on);
        // The head's own job: its indexes once all rows are in, then the description.
        std::unique_lock<std::mutex> lock(filling);
        headReady.wait(lock, [&] { return filled == parts; });
        if (headFailed)
            return QString();
        lock.unlock();
        QString error = buildIndexes(0, on);
        if (!error.isEmpty())
            return error;
        advance(poems.size());
        const QString statement =
            QStringLiteral("INSERT INTO %1 (version, parts, poems) VALUES (?, ?, ?)")
                .arg(SearchIndex::infoTable(newSuffix));
        QSqlQuery q = Sql::run(statement, {version, parts, int(poems.size())}, on);
        return q.lastError().isValid() ? failure(q, statement) : QString();
    });
}

bool SearchIndexBuilder::check()
{
    const QStringList tables = SearchIndex::indexTables();
    QString statement = QStringLiteral("SELECT 0");
    for (int i = 0; i < expected.size(); ++i)
        statement += QStringLiteral(", (SELECT COUNT(*) FROM %1%2)").arg(tables.at(i), newSuffix);
    QSqlQuery q = Sql::run(statement, {}, connection);
    if (q.lastError().isValid() || !q.next()) {
        message = tr("the new search index cannot be read: %1").arg(q.lastError().text());
        return false;
    }
    for (int i = 0; i < expected.size(); ++i) {
        if (q.value(i + 1).toLongLong() != expected.at(i)) {
            message =
                tr("the new table %1 holds %2 rows instead of %3: it was changed during the import")
                    .arg(tables.at(i) + newSuffix)
                    .arg(q.value(i + 1).toLongLong())
                    .arg(expected.at(i));
            return false;
        }
    }
    return true;
}

QStringList SearchIndexBuilder::renames(const QStringList &existing)
{
    replacedWhole = existing.contains(SearchIndex::infoTable());
    QStringList clauses;
    for (const QString &t : SearchIndex::tables()) {
        if (existing.contains(t))
            clauses << QStringLiteral("%1 TO %1%2").arg(t, oldSuffix);
        clauses << QStringLiteral("%1%2 TO %1").arg(t, newSuffix);
    }
    return clauses;
}

bool SearchIndexBuilder::swap()
{
    if (!check())
        return false;
    QStringList existing;
    if (!listTables(existing))
        return false;
    if (!run(QStringLiteral("RENAME TABLE ") + renames(existing).join(QStringLiteral(", "))))
        return false;
    states.assign(size_t(SearchIndex::indexTables().size()), State::None);
    // The index replaced may be the broken one that the rebuild is for.
    return dropOld(true);
}

bool SearchIndexBuilder::dropOld(bool repair)
{
    QStringList existing;
    if (!listTables(existing))
        return false;
    QStringList old;
    for (const QString &t : SearchIndex::tables())
        if (existing.contains(t + oldSuffix))
            old << t;
    return parallel(int(old.size()), [&](int i, const QString &on) {
        return settle(old.at(i) + oldSuffix, on,
                      (repair || !replacedWhole) && old.at(i) != SearchIndex::infoTable());
    });
}

void SearchIndexBuilder::discard()
{
    if (!QSqlDatabase::database(connection, false).isOpen())
        return;
    const QString reason = message;
    const QStringList existing = existingTables(connection, nullptr);
    const QStringList all = SearchIndex::tables();
    QList<int> present;
    for (int i = 0; i < all.size(); ++i)
        if (existing.contains(all.at(i) + newSuffix))
            present << i;
    parallel(int(present.size()), [&](int job, const QString &on) {
        // A part whose index build failed half-way is repaired before it goes.
        const size_t i = size_t(present.at(job));
        const bool cut =
            i < states.size() && (states[i] == State::Building || states[i] == State::Unknown);
        return settle(all.at(int(i)) + newSuffix, on, cut);
    });
    message = reason;
}
