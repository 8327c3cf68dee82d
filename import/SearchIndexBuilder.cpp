#include "import/SearchIndexBuilder.h"

#include "db/OtherReadings.h"
#include "db/Sql.h"
#include "db/WorkerConnection.h"
#include "import/BatchInsert.h"
#include "import/EngineFiles.h"
#include "import/StagedTables.h"
#include "search/EngineObjects.h"
#include "search/SearchIndex.h"
#include "text/SearchText.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// A text as the index holds it: normalized, and never SQL NULL (the columns are NOT NULL).
// The engine reads a NUL as the end of a text, so it becomes a line feed, which the
// search reads as a separator too: what follows it is indexed.
QString indexed(const QString &text)
{
    QString s = SearchText::normalize(text);
    s.replace(QChar(0), QLatin1Char('\n'));
    return s.isNull() ? QString(QLatin1String("")) : s;
}

// A poem's row in the index: its id, then SearchIndex::textColumns(), its prominence and
// its bare title.
struct Row
{
    int id = 0;
    QStringList texts;
    int prominence = 0;
    QString bare;
    QString shared;
    QString name;
};

// Every piece of the poet's name that the title holds too, a line each.
QString sharedPieces(const QString &title, const QString &poet)
{
    QStringList pieces;
    for (qsizetype from = 0; from < poet.size(); ++from)
        for (qsizetype n = poet.size() - from; n > 0; --n) {
            const QString piece = poet.mid(from, n);
            if (!piece.contains(QLatin1Char('\n')) && !pieces.contains(piece)
                && title.contains(piece))
                pieces << piece;
        }
    // Never SQL NULL: the column is NOT NULL.
    return pieces.isEmpty() ? QString(QLatin1String("")) : pieces.join(QLatin1Char('\n'));
}

Row rowOf(const SearchIndexBuilder::Poem &p)
{
    // Made on the part's own thread: most poems have no other reading.
    const QString other = OtherReadings::field(p.text, p.anthologies);
    Row row;
    row.id = p.id;
    row.texts = {indexed(p.title), indexed(p.poet), indexed(p.text), indexed(other)};
    row.prominence = p.prominence;
    // A title longer than any query can equal none.
    row.shared = sharedPieces(row.texts.at(0), row.texts.at(1));
    row.bare = SearchText::bare(row.texts.at(0));
    if (row.bare.toUcs4().size() > SearchIndex::bareLength)
        row.bare = QLatin1String("");
    row.name = row.texts.at(1).toUcs4().size() > SearchIndex::bareLength
        ? QString(QLatin1String(""))
        : row.texts.at(1);
    return row;
}

// The columns that every table of the index takes after its key; the head and the known
// table the shared pieces too.
const QStringList &partColumns()
{
    static const QStringList columns = SearchIndex::textColumns(1)
        + QStringList{QStringLiteral("prominence"), QStringLiteral("bare")};
    return columns;
}

const QStringList &knownColumns()
{
    static const QStringList columns = partColumns() + QStringList{QStringLiteral("shared")};
    return columns;
}

// The head the poet's whole name too, for the poets of a query's name.
const QStringList &headColumns()
{
    static const QStringList columns = knownColumns() + QStringList{QStringLiteral("name")};
    return columns;
}

} // namespace

SearchIndexBuilder::SearchIndexBuilder(const QString &connectionName) : connection(connectionName)
{
}

bool SearchIndexBuilder::run(const QString &statement)
{
    QSqlQuery q = Sql::run(statement, {}, connection);
    if (q.lastError().isValid()) {
        message = StagedTables::failure(q, statement);
        return false;
    }
    return true;
}

bool SearchIndexBuilder::parallel(int count,
                                  const std::function<QString(int, const QString &)> &job)
{
    message =
        WorkerConnection::runAll(connection, connection + QStringLiteral("_search_"), count, job);
    return message.isEmpty();
}

QString SearchIndexBuilder::missingEngineObject(const QString &table, const QString &connection)
{
    const QString missing = EngineObjects::missing(table, connection);
    if (!missing.isEmpty())
        return missing;
    // No mroonga_command (a shared instance): lumo-db looks in its own data folder.
    return EngineFiles::missing(table, connection);
}

QString SearchIndexBuilder::settle(const QString &table, const QString &connection, bool repair)
{
    // Opening a table whose engine file is gone crashes the server, and a drop that crashed
    // it is retried at every start: such a table is never touched. No build uses its name
    // again, so it is in nobody's way.
    const QString missing = missingEngineObject(table, connection);
    if (!missing.isEmpty())
        return tr("%1 left alone: the file of its engine object %2 is missing, and opening "
                  "the table would crash the server")
            .arg(table, missing);
    if (repair) {
        const QString statement = QStringLiteral("REPAIR TABLE %1").arg(table);
        QSqlQuery q = Sql::run(statement, {}, connection);
        if (q.lastError().isValid())
            return StagedTables::failure(q, statement);
        QString broken;
        while (q.next())
            if (q.value(2).toString().compare(QLatin1String("error"), Qt::CaseInsensitive) == 0)
                broken = q.value(3).toString();
        // Not safe to drop: it stays, under its own name, which no build uses again.
        if (!broken.isEmpty())
            return tr("%1 cannot be repaired: %2").arg(table, broken);
    }
    const QString drop = QStringLiteral("DROP TABLE IF EXISTS %1").arg(table);
    QSqlQuery q = Sql::run(drop, {}, connection);
    return q.lastError().isValid() ? StagedTables::failure(q, drop) : QString();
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
    const Reply<SearchIndex::Info> live = SearchIndex::info(connection);
    replaced = live ? live->set : QString();
    // The description that older builds wrote, without a set: search_head and search_1 to
    // search_12, which it vouched for as whole.
    replacedUnnamed = !live
        && Sql::run(QStringLiteral("SELECT parts FROM %1").arg(SearchIndex::infoTable()), {},
                    connection)
               .next();
    newSet = SearchIndex::newSet();
    left.clear();
    // search_info's staged copies are plain InnoDB tables, safe to drop.
    const QString info = SearchIndex::infoTable();
    if (!run(QStringLiteral("DROP TABLE IF EXISTS %1, %2")
                 .arg(StagedTables::newName(info), StagedTables::oldName(info))))
        return false;
    for (const QString &statement : SearchIndex::createStatements(newSet, SearchIndex::partCount,
                                                                  StagedTables::newName(QString())))
        if (!run(statement))
            return false;
    const QStringList tables = SearchIndex::indexTables(newSet);
    states.assign(size_t(tables.size()), State::None);
    // Rows go in without indexing; ENABLE KEYS then builds each index in one pass, which
    // is several times faster than indexing row by row.
    for (const QString &t : tables)
        if (!run(QStringLiteral("ALTER TABLE %1 DISABLE KEYS").arg(t)))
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

QString SearchIndexBuilder::buildIndexes(int table, const Counts &scan, const QString &on)
{
    const QString name = SearchIndex::indexTables(newSet).at(table);
    states[size_t(table)] = State::Building;
    const QString statement = QStringLiteral("ALTER TABLE %1 ENABLE KEYS").arg(name);
    QSqlQuery q = Sql::run(statement, {}, on);
    if (q.lastError().isValid()) {
        states[size_t(table)] = State::Unknown;
        return StagedTables::failure(q, statement);
    }
    states[size_t(table)] = State::Built;
    // What the engine finds must be what the texts hold, now and whenever the reader asks.
    const QStringList probes = SearchIndex::probes();
    QSqlQuery failed{QSqlDatabase::database(on, false)};
    const std::optional<QList<int>> hits = SearchIndex::probeHits(name, table, on, &failed);
    if (!hits)
        return StagedTables::failure(failed, failed.lastQuery());
    QVariantList recorded;
    int i = 0;
    for (const auto &index : SearchIndex::matchIndexes(table)) {
        for (int c = 0; c < probes.size(); ++c) {
            const int want = scan.value(index.first).value(c);
            const int found = hits->at(i++);
            if (found != want)
                return tr("the new index %1 (%2) finds %3 poems for %4 where the texts hold %5")
                    .arg(name, index.first)
                    .arg(found)
                    .arg(probes.at(c))
                    .arg(want);
            recorded << table << index.first << probes.at(c) << want;
        }
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (part, field, probe, hits) VALUES ")
                               .arg(SearchIndex::probeTable(newSet))
        + QStringList(recorded.size() / 4, QStringLiteral("(?,?,?,?)")).join(QLatin1Char(','));
    QSqlQuery r = Sql::run(insert, recorded, on);
    return r.lastError().isValid() ? StagedTables::failure(r, insert) : QString();
}

QString SearchIndexBuilder::fillPart(int part, const QList<Poem> &poems, qsizetype begin,
                                     qsizetype end, const QString &on)
{
    const QStringList probes = SearchIndex::probes();
    // The part's rows, normalized once for the part and the head, and the probes' hits as
    // a scan of them finds them: in the title, in the poet's name, in any text. A block of
    // rows at a time, written into both and let go: the normalized texts of the whole
    // collection are never held at once.
    QList<int> inTitle(probes.size(), 0), inPoet(probes.size(), 0), inAny(probes.size(), 0);
    constexpr qsizetype block = 8192;
    std::vector<Row> rows;
    // Half a step for each of the two writes of a row.
    qint64 written = 0;
    const auto step = [&](int n) {
        written += n;
        advance(written / 2 - (written - n) / 2);
    };
    const BatchInsert partInsert(on, SearchIndex::partTable(part, newSet),
                                 QStringList{QStringLiteral("id")} + partColumns());
    const BatchInsert headInsert(on, SearchIndex::headTable(newSet),
                                 QStringList{QStringLiteral("id")} + headColumns());
    QString error;
    for (qsizetype first = begin; first < end && error.isEmpty(); first += block) {
        const qsizetype last = std::min(end, first + block);
        rows.clear();
        rows.reserve(size_t(last - first));
        for (qsizetype i = first; i < last; ++i) {
            Row row = rowOf(poems.at(i));
            if (normalizedText)
                normalizedText(i, row.texts.at(2));
            for (int c = 0; c < probes.size(); ++c) {
                const QString &probe = probes.at(c);
                const bool title = row.texts.at(0).contains(probe);
                const bool poet = row.texts.at(1).contains(probe);
                inTitle[c] += title;
                inPoet[c] += poet;
                inAny[c] += title || poet
                    || std::any_of(row.texts.cbegin() + 2, row.texts.cend(),
                                   [&](const QString &t) { return t.contains(probe); });
            }
            rows.push_back(std::move(row));
        }
        // The part and the head take every text, the prominence and the bare title.
        const auto partValues = [&](qint64 i, QVariantList &out) {
            const Row &row = rows[size_t(i)];
            out << row.id;
            for (const QString &t : row.texts)
                out << t;
            out << row.prominence << row.bare;
        };
        const auto headValues = [&](qint64 i, QVariantList &out) {
            partValues(i, out);
            out << rows[size_t(i)].shared << rows[size_t(i)].name;
        };
        const auto size = [&](qint64 i) {
            qint64 bytes = 16;
            for (const QString &t : rows[size_t(i)].texts)
                bytes += 3 * t.size();
            return bytes;
        };
        const qint64 count = qint64(rows.size());
        error = partInsert.write(count, partValues, size, step);
        if (error.isEmpty())
            error = headInsert.write(count, headValues, size, step);
    }
    rows = std::vector<Row>();
    Counts &scan = counts[size_t(part)];
    scan.insert(QStringLiteral("title"), inTitle);
    scan.insert(QStringLiteral("poet"), inPoet);
    scan.insert(QStringLiteral("all"), inAny);
    {
        // The head's indexes are built once every part has written its rows there.
        std::lock_guard<std::mutex> lock(filling);
        ++filled;
        headFailed = headFailed || !error.isEmpty();
    }
    headReady.notify_all();
    if (!error.isEmpty())
        return error;
    error = buildIndexes(part, scan, on);
    if (error.isEmpty())
        advance(end - begin);
    return error;
}

QString SearchIndexBuilder::fillKnown(const QList<Poem> &poems, const QString &on)
{
    std::vector<Row> rows;
    for (const Poem &p : poems)
        if (p.prominence > 0)
            rows.push_back(rowOf(p));
    // Their place in the order of prominence, highest first, ties by running number.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row &a, const Row &b) { return a.prominence > b.prominence; });
    const auto values = [&](qint64 i, QVariantList &out) {
        const Row &row = rows[size_t(i)];
        out << int(i + 1) << row.id;
        for (const QString &t : row.texts)
            out << t;
        out << row.prominence << row.bare << row.shared;
    };
    const auto size = [&](qint64 i) {
        qint64 bytes = 24;
        for (const QString &t : rows[size_t(i)].texts)
            bytes += 3 * t.size();
        return bytes;
    };
    const QString table = SearchIndex::knownTable(newSet);
    QString error =
        BatchInsert(on, table,
                    QStringList{QStringLiteral("pos"), QStringLiteral("id")} + knownColumns())
            .write(qint64(rows.size()), values, size, [](int) {});
    if (!error.isEmpty())
        return error;
    const size_t at = states.size() - 1;
    states[at] = State::Building;
    const QString statement = QStringLiteral("ALTER TABLE %1 ENABLE KEYS").arg(table);
    QSqlQuery q = Sql::run(statement, {}, on);
    if (q.lastError().isValid()) {
        states[at] = State::Unknown;
        return StagedTables::failure(q, statement);
    }
    states[at] = State::Built;
    return QString();
}

bool SearchIndexBuilder::load(const QList<Poem> &poems, const QString &version)
{
    const int parts = SearchIndex::partCount;
    done = 0;
    // Each poem written, then indexed in its part and in the head.
    total = steps(poems.size());
    filled = 0;
    headFailed = false;
    counts.assign(size_t(parts + 1), Counts());
    QList<qsizetype> bounds;
    for (int part = 0; part <= parts; ++part)
        bounds << poems.size() * part / parts;
    const QStringList probes = SearchIndex::probes();
    expected = {{SearchIndex::headTable(newSet), poems.size()}};
    for (int part = 0; part < parts; ++part)
        expected.append(
            {SearchIndex::partTable(part + 1, newSet), bounds.at(part + 1) - bounds.at(part)});
    expected.append({SearchIndex::probeTable(newSet),
                     qint64(probes.size())
                         * (parts * SearchIndex::matchIndexes(1).size()
                            + SearchIndex::matchIndexes(0).size())});
    expected.append({SearchIndex::knownTable(newSet),
                     qint64(std::count_if(poems.cbegin(), poems.cend(),
                                          [](const Poem &p) { return p.prominence > 0; }))});
    expected.append({StagedTables::newName(SearchIndex::infoTable()), 1});
    return parallel(parts + 2, [&](int job, const QString &on) {
        if (job < parts)
            return fillPart(job + 1, poems, bounds.at(job), bounds.at(job + 1), on);
        if (job == parts + 1)
            return fillKnown(poems, on);
        // The head's own job: its indexes once all rows are in, then the probes and the
        // description.
        std::unique_lock<std::mutex> lock(filling);
        headReady.wait(lock, [&] { return filled == parts; });
        if (headFailed)
            return QString();
        lock.unlock();
        Counts &head = counts[0];
        for (const auto &index : SearchIndex::matchIndexes(0)) {
            QList<int> sum(probes.size(), 0);
            for (int part = 1; part <= parts; ++part)
                for (int c = 0; c < probes.size(); ++c)
                    sum[c] += counts[size_t(part)].value(index.first).value(c);
            head.insert(index.first, sum);
        }
        QString error = buildIndexes(0, head, on);
        if (!error.isEmpty())
            return error;
        advance(poems.size());
        const QString statement =
            QStringLiteral("INSERT INTO %1 (version, parts, poems, tableset, normalization) "
                           "VALUES (?, ?, ?, ?, ?)")
                .arg(StagedTables::newName(SearchIndex::infoTable()));
        QSqlQuery q = Sql::run(
            statement, {version, parts, int(poems.size()), newSet, SearchText::version()}, on);
        return q.lastError().isValid() ? StagedTables::failure(q, statement) : QString();
    });
}

bool SearchIndexBuilder::check()
{
    message = StagedTables::check(connection, expected);
    return message.isEmpty();
}

QStringList SearchIndexBuilder::renames(const QStringList &existing)
{
    return StagedTables::renames({SearchIndex::infoTable()}, existing);
}

bool SearchIndexBuilder::swap()
{
    if (!check())
        return false;
    QStringList existing;
    if (!StagedTables::list(connection, existing, &message))
        return false;
    if (!run(QStringLiteral("RENAME TABLE ") + renames(existing).join(QStringLiteral(", "))))
        return false;
    states.assign(states.size(), State::None);
    // The index replaced may be the broken one that the rebuild is for.
    return dropOld(true);
}

bool SearchIndexBuilder::dropOld(bool repair)
{
    QStringList existing;
    if (!StagedTables::list(connection, existing, &message))
        return false;
    const Reply<SearchIndex::Info> live = SearchIndex::info(connection);
    QStringList old;
    for (const QString &t : std::as_const(existing))
        if (SearchIndex::isIndexTable(t) && (!live || SearchIndex::setOf(t) != live->set))
            old << t;
    QStringList why(old.size());
    WorkerConnection::runAll(connection, connection + QStringLiteral("_drop_"), int(old.size()),
                             [&](int i, const QString &on) {
                                 const QString &t = old.at(i);
                                 // The probes are a plain table; the set replaced was whole.
                                 if (t.endsWith(QLatin1String("_probe"))) {
                                     why[i] = settle(t, on, false);
                                     return QString();
                                 }
                                 const bool whole = replacedUnnamed
                                     ? SearchIndex::unnamedTables().contains(t)
                                     : !replaced.isEmpty() && SearchIndex::setOf(t) == replaced;
                                 const bool cut = repair || !whole;
                                 why[i] = settle(t, on, cut);
                                 return QString();
                             });
    left.clear();
    for (const QString &w : std::as_const(why))
        if (!w.isEmpty())
            left << w;
    const QString info = StagedTables::oldName(SearchIndex::infoTable());
    return !existing.contains(info) || run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(info));
}

void SearchIndexBuilder::discard()
{
    if (!QSqlDatabase::database(connection, false).isOpen() || newSet.isEmpty())
        return;
    const QString reason = message;
    QStringList existing;
    StagedTables::list(connection, existing, nullptr);
    const QStringList index = SearchIndex::indexTables(newSet);
    QStringList present;
    for (const QString &t : SearchIndex::tables(newSet))
        if (existing.contains(t))
            present << t;
    parallel(int(present.size()), [&](int job, const QString &on) {
        // A part whose index build failed half-way is repaired before it goes.
        const qsizetype i = index.indexOf(present.at(job));
        const bool cut = i >= 0 && size_t(i) < states.size()
            && (states[size_t(i)] == State::Building || states[size_t(i)] == State::Unknown);
        return settle(present.at(job), on, cut);
    });
    run(QStringLiteral("DROP TABLE IF EXISTS %1")
            .arg(StagedTables::newName(SearchIndex::infoTable())));
    message = reason;
}
