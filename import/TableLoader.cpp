/*
 * Writes a whole import into _new tables beside the live ones and then puts them in place with one
 * RENAME TABLE. The calls build on each other: open() takes the lock, prepare() makes the empty
 * tables, fit() cuts the texts to their columns, load() and then loadRepeats() write the rows, and
 * swap() checks and renames. load() spreads the inserts over several connections and fills the
 * summaries; the row counts it leaves in expected are what check() compares later. A step that
 * fails returns false with the reason in message, and discard() removes the new tables.
 */
#include "import/TableLoader.h"

#include "db/CatalogueSelections.h"
#include "db/CatalogueSummary.h"
#include "db/DbSettings.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/WorkerConnection.h"
#include "import/StagedTables.h"
#include "text/PoemText.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// NOT NULL text columns: an empty memo is an empty string, never SQL NULL.
QVariant text(const QString &s)
{
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

} // namespace

const QString TableLoader::connectionName = QStringLiteral("lumo_import");

TableLoader::TableLoader(const QString &name) : connection(name) { }

// Closing the connection also ends the import lock, which the server ties to it. The QSqlDatabase
// is used as a temporary, so no copy is alive when removeDatabase() runs; the false keeps a closed
// connection from being opened just for this.
TableLoader::~TableLoader()
{
    if (QSqlDatabase::contains(connection)) {
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
}

// prepare(), load(), swap() and discard() all walk this list and extraTables(). A table added here
// needs a live definition for CREATE TABLE ... LIKE and a row count in load(), which otherwise
// fails.
QStringList TableLoader::readingTables()
{
    return {QStringLiteral("tsc"), QStringLiteral("poet"), QStringLiteral("poem"),
            QStringLiteral("anthology_text"), QStringLiteral("repeat_poem")};
}

QStringList TableLoader::extraTables()
{
    return CatalogueSummary::tables();
}

// The server's named locks are shared by all its databases, so the database is part of the name:
// imports into two databases do not block each other.
QString TableLoader::lockName(const QString &database)
{
    return QStringLiteral("lumo-import:") + database;
}

bool TableLoader::open(const DbSettings &settings)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
    settings.applyTo(db);
    if (!db.open()) {
        message = tr("cannot open the database %1: %2").arg(settings.name, db.lastError().text());
        return false;
    }
    return run(QStringLiteral("SET NAMES utf8mb4")) && lock(settings.name);
}

bool TableLoader::lock(const QString &database)
{
    // Two imports at once would drop each other's *_new tables (prepare) or swap in
    // half-filled ones. The server keeps the lock for this connection and frees it when
    // the connection ends, however the import ends.
    const QString key = lockName(database);
    // The timeout of 0 makes GET_LOCK answer at once: 1 when taken, 0 when another connection
    // holds it, NULL on an error. IS_USED_LOCK then gives the holder's connection id for the
    // message.
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT GET_LOCK(?, 0), IS_USED_LOCK(?)"), {key, key}, connection);
    if (q.lastError().isValid() || !q.next() || q.value(0).isNull()) {
        message = tr("cannot take the import lock of the database %1: %2")
                      .arg(database, q.lastError().text());
        return false;
    }
    if (q.value(0).toInt() != 1) {
        message = tr("another import into the database %1 is running (server connection %2); "
                     "try again when it has finished")
                      .arg(database, q.value(1).toString());
        return false;
    }
    // Kept for check(), which asks the server whether this connection still holds the lock. It is
    // set only after the lock was really taken.
    lockKey = key;
    return true;
}

bool TableLoader::run(const QString &statement, const QVariantList &values)
{
    QSqlQuery q = Sql::run(statement, values, connection);
    if (q.lastError().isValid()) {
        message = StagedTables::failure(q, statement);
        return false;
    }
    return true;
}

// Needs the import lock, since the _new and _old names are the same for each import into the
// database. The live reading tables are created first because CREATE TABLE ... LIKE below copies
// their definitions.
bool TableLoader::prepare()
{
    QString error;
    if (!Schema::createReading(connection, &error)) {
        message = tr("cannot create the tables: %1").arg(error);
        return false;
    }
    const QStringList all = readingTables() + extraTables();
    // Tables left by an import that was cut off go first: a remaining _new would stop the CREATE,
    // and a remaining _old would stop the RENAME in swap().
    for (const QString &t : all)
        if (!run(QStringLiteral("DROP TABLE IF EXISTS %1, %2")
                     .arg(StagedTables::newName(t), StagedTables::oldName(t))))
            return false;
    for (const QString &t : readingTables())
        if (!run(QStringLiteral("CREATE TABLE %1 LIKE %2").arg(StagedTables::newName(t), t)))
            return false;
    const QStringList extras = CatalogueSummary::createStatements(QStringLiteral("_new"));
    // One statement is expected for each extra table. A mismatch stops here, before load() would
    // fill tables that were not created.
    if (extras.size() != extraTables().size()) {
        message = tr("the extras table definitions are missing from the program");
        return false;
    }
    for (const QString &s : extras)
        if (!run(s))
            return false;
    // Each prepared set gets a fresh stamp, which load() writes with the catalogue's counts.
    stamp = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return true;
}

// Returns the longest prefix that keeps both limits, never splitting a surrogate pair. For one-,
// two- and three-byte characters followed by a pair, and a limit of 9 bytes, the sizes run 1, 3,
// 6; the pair would make 10, so the first three units are returned.
QString TableLoader::fitted(const QString &text, qint64 characters, qint64 bytes)
{
    // A UTF-16 unit is at most one character and three bytes.
    if (text.size() <= characters && 3 * qint64(text.size()) <= bytes)
        return text;
    qsizetype end = 0;
    qint64 count = 0, size = 0;
    while (end < text.size()) {
        const char16_t u = text.at(end).unicode();
        const bool pair =
            QChar::isHighSurrogate(u) && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        // UTF-8 widths: a pair takes 4 bytes for its two units. A surrogate without its partner is
        // counted as 3.
        const int width = pair ? 4 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        if (count + 1 > characters || size + width > bytes)
            break;
        end += pair ? 2 : 1;
        ++count;
        size += width;
    }
    return text.left(end);
}

// Runs between prepare() and load(): it reads the limits from the new tables themselves and
// changes the texts in place, so that the rows written later fit.
bool TableLoader::fit(ImportData &data)
{
    cutFields.clear();
    // VARCHAR(n) holds n characters (n * 4 bytes); a TEXT column holds its octet length.
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT table_name, column_name, character_maximum_length, "
                                "character_octet_length FROM information_schema.columns "
                                "WHERE table_schema = DATABASE() AND table_name IN (?, ?, ?, ?) "
                                "AND character_maximum_length IS NOT NULL"),
                 {QStringLiteral("tsc_new"), QStringLiteral("poem_new"), QStringLiteral("poet_new"),
                  QStringLiteral("anthology_text_new")},
                 connection);
    if (q.lastError().isValid()) {
        message = tr("cannot read the column lengths: %1").arg(q.lastError().text());
        return false;
    }
    // Keyed by live table and column: chopped(4) takes off the _new suffix, so caption of tsc_new
    // is found as tsc.caption. The pair is characters, then bytes.
    QHash<QString, QPair<qint64, qint64>> limits;
    while (q.next())
        limits.insert(q.value(0).toString().chopped(4) + QLatin1Char('.') + q.value(1).toString(),
                      {q.value(2).toLongLong(), q.value(3).toLongLong()});
    // The codes are the importer's own and short; the texts come from the package.
    const QStringList columns{QStringLiteral("tsc.dynasty"),
                              QStringLiteral("tsc.poet"),
                              QStringLiteral("tsc.caption"),
                              QStringLiteral("poem.content"),
                              QStringLiteral("poem.memo"),
                              QStringLiteral("poet.content"),
                              QStringLiteral("anthology_text.title"),
                              QStringLiteral("anthology_text.content")};
    // A column without an entry would get the limits 0 and 0 from value() below, and its texts
    // would be cut to nothing; so all are looked up before a text is touched.
    for (const QString &c : columns) {
        if (!limits.contains(c)) {
            message = tr("the new tables have no column %1").arg(c);
            return false;
        }
    }
    const auto fitTo = [&](QString &text, const QString &column) {
        const QPair<qint64, qint64> limit = limits.value(column);
        const QString cut = fitted(text, limit.first, limit.second);
        // fitted() returns a prefix, so an equal length means an unchanged text. cutFields counts
        // the shortened values by column.
        if (cut.size() != text.size()) {
            text = cut;
            ++cutFields[column];
        }
    };
    for (ImportData::Poem &p : data.poems) {
        fitTo(p.dynasty, QStringLiteral("tsc.dynasty"));
        fitTo(p.poet, QStringLiteral("tsc.poet"));
        fitTo(p.caption, QStringLiteral("tsc.caption"));
        fitTo(p.content, QStringLiteral("poem.content"));
        fitTo(p.memo, QStringLiteral("poem.memo"));
        for (AnthologyText &t : p.anthologyTexts) {
            fitTo(t.title, QStringLiteral("anthology_text.title"));
            fitTo(t.text, QStringLiteral("anthology_text.content"));
        }
    }
    for (ImportData::Poet &p : data.poets)
        fitTo(p.content, QStringLiteral("poet.content"));
    return true;
}

// Called from the lanes' threads. The callback runs under the mutex, so reports come one at a time
// with a count that does not go back; it must not call advance() itself, or it would wait for its
// own lock.
void TableLoader::advance(qint64 rows)
{
    std::lock_guard<std::mutex> lock(reporting);
    written += rows;
    if (progress)
        progress(written, total);
}

// Writes one range of rows as a single transaction on the connection named by the first argument,
// which must be open already: the false below does not open it. The reason of a failure goes to
// the caller's error and not to message, which the lanes would share.
bool TableLoader::insert(const QString &on, const QString &table, const QStringList &columns,
                         qint64 rows, const BatchInsert::Values &values,
                         const BatchInsert::Size &size, QString &error)
{
    QSqlDatabase db = QSqlDatabase::database(on, false);
    if (!db.transaction()) {
        error = tr("cannot start a transaction: %1").arg(db.lastError().text());
        return false;
    }
    error = BatchInsert(on, table, columns).write(rows, values, size, [&](int n) { advance(n); });
    // The rollback takes back the rows but not the progress already reported for them.
    if (!error.isEmpty()) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        error = tr("cannot commit %1: %2").arg(table, db.lastError().text());
        return false;
    }
    return true;
}

// Each poem counts twice, once for poem and once for tsc. With 1000 poems, 50 poets and 30
// anthology texts the total is 2000 + 50 + 30 = 2080. The summaries and the repeats are not part
// of it.
qint64 TableLoader::steps(const ImportData &data)
{
    qint64 anthologyTexts = 0;
    for (const ImportData::Poem &p : data.poems)
        anthologyTexts += p.anthologyTexts.size();
    return 2 * data.poems.size() + data.poets.size() + anthologyTexts;
}

// Expects the poems in code order, and data left unchanged until it returns, as the threads read
// it without a lock. First the lanes insert the rows, then this connection fills what needs the
// whole tables, and last the expected row counts are recorded.
bool TableLoader::load(const ImportData &data)
{
    const QList<ImportData::Poem> &poems = data.poems;
    // The anthology texts by row: (poem, its text).
    QList<QPair<qsizetype, qsizetype>> anthologyRows;
    // Poems with 2, 0 and 1 texts give (0,0), (0,1), (2,0). The flat list lets the anthology rows
    // be numbered like those of the other tables.
    for (qsizetype i = 0; i < poems.size(); ++i)
        for (qsizetype t = 0; t < poems.at(i).anthologyTexts.size(); ++t)
            anthologyRows.append({i, t});
    written = 0;
    total = steps(data);

    // Rows begin up to but not including end of one table. values and size take the index in the
    // whole source list, not the place within the range.
    struct Job
    {
        QString table;
        QStringList columns;
        qint64 begin;
        qint64 end;
        std::function<void(qint64, QVariantList &)> values;
        std::function<qint64(qint64)> size;
    };
    const QStringList tscColumns{QStringLiteral("id"),      QStringLiteral("dynastyno"),
                                 QStringLiteral("dynasty"), QStringLiteral("poetno"),
                                 QStringLiteral("poet"),    QStringLiteral("poemno"),
                                 QStringLiteral("caption")};
    const QStringList poemColumns{QStringLiteral("id"),      QStringLiteral("dynastyno"),
                                  QStringLiteral("poetno"),  QStringLiteral("poemno"),
                                  QStringLiteral("content"), QStringLiteral("memo")};
    // The values must follow the order of tscColumns; the same holds for each row function below
    // and its column list.
    const auto tscRow = [&](qint64 i, QVariantList &out) {
        const ImportData::Poem &p = poems.at(i);
        out << p.id << p.dynastyno << p.dynasty << p.poetno << p.poet << p.poemno
            << text(p.caption);
    };
    // An upper estimate of the caption's bytes: 3 for each UTF-16 unit, which also covers a pair's
    // 4 bytes in two units. A caption of 10 units gives 64 + 30 = 94.
    const auto tscSize = [&](qint64 i) { return qint64(64 + 3 * poems.at(i).caption.size()); };
    const auto poemRow = [&](qint64 i, QVariantList &out) {
        const ImportData::Poem &p = poems.at(i);
        out << p.id << p.dynastyno << p.poetno << p.poemno << text(p.content) << text(p.memo);
    };
    const auto poemSize = [&](qint64 i) {
        return qint64(32 + 3 * (poems.at(i).content.size() + poems.at(i).memo.size()));
    };
    const auto poetRow = [&](qint64 i, QVariantList &out) {
        const ImportData::Poet &p = data.poets.at(i);
        out << p.dynastyno << p.poetno << text(p.content);
    };
    const auto poetSize = [&](qint64 i) {
        return qint64(16 + 3 * data.poets.at(i).content.size());
    };
    // seq is the text's place within its own poem, from 0, so it starts again with each poem while
    // i runs on.
    const auto anthologyRow = [&](qint64 i, QVariantList &out) {
        const ImportData::Poem &p = poems.at(anthologyRows.at(i).first);
        const qsizetype t = anthologyRows.at(i).second;
        const AnthologyText &a = p.anthologyTexts.at(t);
        out << p.dynastyno << p.poetno << p.poemno << int(t) << a.source << text(a.title)
            << text(a.text);
    };
    const auto anthologySize = [&](qint64 i) {
        const ImportData::Poem &p = poems.at(anthologyRows.at(i).first);
        const AnthologyText &a = p.anthologyTexts.at(anthologyRows.at(i).second);
        return qint64(64 + 3 * (a.title.size() + a.text.size()));
    };
    // The server does the work of a few connections at once: poem, the widest table,
    // goes in as two key ranges, so the wall time is about that of the largest part.
    const qint64 half = poems.size() / 2;
    // Jobs within a lane run one after another, the lanes side by side. The two poem ranges meet
    // at half without gap or overlap: 5 poems split into 0 to 1 and 2 to 4, and a single poem
    // leaves the first range empty.
    const QList<QList<Job>> lanes{
        {{QStringLiteral("poem_new"), poemColumns, 0, half, poemRow, poemSize}},
        {{QStringLiteral("poem_new"), poemColumns, half, poems.size(), poemRow, poemSize}},
        {{QStringLiteral("tsc_new"), tscColumns, 0, poems.size(), tscRow, tscSize},
         {QStringLiteral("poet_new"),
          {QStringLiteral("dynastyno"), QStringLiteral("poetno"), QStringLiteral("content")},
          0,
          data.poets.size(),
          poetRow,
          poetSize},
         {QStringLiteral("anthology_text_new"),
          {QStringLiteral("dynastyno"), QStringLiteral("poetno"), QStringLiteral("poemno"),
           QStringLiteral("seq"), QStringLiteral("source"), QStringLiteral("title"),
           QStringLiteral("content")},
          0,
          anthologyRows.size(),
          anthologyRow,
          anthologySize}},
    };
    // The index of the lane above that writes tsc, poet and anthology_text; it has to follow if
    // the lanes are reordered. The summaries start there once those three jobs are committed.
    const int catalogueLane = 2;
    // The rows are in code order, which is the codes' text order.
    const auto textStart = [&](const QString &dynastyno, const QString &poetno,
                               const QString &poemno) {
        const auto key = [](const ImportData::Poem &p) {
            return std::tie(p.dynastyno, p.poetno, p.poemno);
        };
        // lower_bound finds the first poem not below the key, which may be a different one: with
        // poems 1 and 3 of a poet, a search for 2 lands on 3. Hence the comparison for equality,
        // and an empty string when it fails.
        const auto at =
            std::lower_bound(poems.cbegin(), poems.cend(), std::tie(dynastyno, poetno, poemno),
                             [&](const ImportData::Poem &p, const auto &k) { return key(p) < k; });
        return at != poems.cend() && key(*at) == std::tie(dynastyno, poetno, poemno) ? at->content
                                                                                     : QString();
    };
    // Each lane gets a connection of its own because a Qt SQL connection may only be used by the
    // thread that created it. An empty string from the lane means success.
    const QString failed = WorkerConnection::runAll(
        connection, connection + QStringLiteral("_lane"), int(lanes.size()),
        [&](int lane, const QString &on) {
            QString error;
            for (const Job &job : lanes.at(lane)) {
                // The writer numbers its rows from 0, the job's functions from the start of the
                // list. In the second poem lane with half = 2, row 0 is poem 2.
                const auto values = [&](qint64 i, QVariantList &out) {
                    job.values(job.begin + i, out);
                };
                const auto size = [&](qint64 i) { return job.size(job.begin + i); };
                if (!insert(on, job.table, job.columns, job.end - job.begin, values, size, error))
                    return error;
            }
            // The catalogue's own summaries while poem is still going in, the poem lists'
            // openings from the texts at hand.
            if (lane == catalogueLane
                && CatalogueSummary::fillLists(on, QStringLiteral("_new"), &error))
                CatalogueSummary::fillPoemListExtras(on, QStringLiteral("_new"), textStart, &error);
            return error;
        });
    if (!failed.isEmpty()) {
        message = failed;
        return false;
    }
    // The 选本 menu's lists: the anthologies' places kept from the matching.
    QList<CatalogueSelections::Poem> listed;
    // Only poems with a recorded anthology place, or with the tag label in their memo, are handed
    // on.
    for (const ImportData::Poem &p : poems)
        if (!p.anthologyPlaces.isEmpty() || p.memo.contains(QStringLiteral("标签：")))
            listed.append({p.id, p.anthologyPlaces, p.memo, true});
    const QList<CatalogueSelections::Selection> selections = CatalogueSelections::of(listed);
    // Each poet's Han characters from the texts at hand, for the concordance's rate.
    CatalogueSummary::HanCounts han;
    // The counts of a poet's poems add up under one key: poems of 20 and 28 characters make 48.
    for (const ImportData::Poem &p : poems)
        han[CatalogueSummary::poetKey(p.dynastyno, p.poetno)] += PoemText::hanCount(p.content);
    QString error;
    // On the import's own connection, and only after the lanes have ended, when both halves of
    // poem are in. The chain stops at the first failure, so error belongs to the call that failed.
    if (!CatalogueSummary::fillCounts(connection, QStringLiteral("_new"), stamp, &error)
        || !CatalogueSummary::fillHanCounts(connection, QStringLiteral("_new"), &han, &error)
        || !CatalogueSummary::fillPoetListExtras(connection, QStringLiteral("_new"), &error)
        || !CatalogueSelections::write(connection, QStringLiteral("_new"), selections, &error)) {
        message = tr("database statement failed: %1").arg(error);
        return false;
    }

    // What each new table must hold when it is swapped in.
    QSet<QString> dynasties, dynastyNames, poets, poetNames;
    // The counts come from the data and not from the tables, so check() has something independent
    // to compare. A poet code that appears with two names counts twice in poetNames but once in
    // poets. The separator keeps codes such as 1 and 23 apart from 12 and 3.
    for (const ImportData::Poem &p : poems) {
        const QChar sep = CatalogueSummary::separator();
        dynasties.insert(p.dynastyno);
        dynastyNames.insert(p.dynastyno + sep + p.dynasty);
        poets.insert(p.dynastyno + sep + p.poetno);
        poetNames.insert(p.dynastyno + sep + p.poetno + sep + p.poet);
    }
    const QHash<QString, qint64> rows{
        {QStringLiteral("tsc"), poems.size()},
        {QStringLiteral("poet"), data.poets.size()},
        {QStringLiteral("poem"), poems.size()},
        {QStringLiteral("anthology_text"), anthologyRows.size()},
        // loadRepeats() writes them, when they are known.
        {QStringLiteral("repeat_poem"), 0},
        {QStringLiteral("catalogue_dynasty"), dynastyNames.size()},
        {QStringLiteral("catalogue_poet"), poetNames.size()},
        {QStringLiteral("catalogue_poet_list"), dynasties.size()},
        {QStringLiteral("catalogue_poem_list"), poets.size()},
        {QStringLiteral("catalogue_info"), 1},
        {QStringLiteral("catalogue_selection"), selections.size()},
    };
    expected.clear();
    // A table without a known count fails the load, so none can be swapped in unchecked.
    for (const QString &t : readingTables() + extraTables()) {
        if (!rows.contains(t)) {
            message = tr("the program does not know how many rows %1 should hold").arg(t);
            return false;
        }
        expected.append({StagedTables::newName(t), rows.value(t)});
    }
    return true;
}

// Comes after load(), whose list of expected counts it corrects. It writes on the import's own
// connection, in one transaction.
bool TableLoader::loadRepeats(const ImportData &data)
{
    const QList<ImportData::Repeat> &repeats = data.repeats;
    const auto row = [&](qint64 i, QVariantList &out) {
        const ImportData::Repeat &r = repeats.at(i);
        // r.poem is an index into data.poems, not a poem's id, so the list must still be in the
        // order it had when the repeats were recorded.
        const ImportData::Poem &p = data.poems.at(r.poem);
        // A collection of the reader's own may have a long name.
        out << p.id << p.dynastyno << p.poetno << p.poemno << r.group << r.entry
            << text(fitted(p.corpus, 255, 1020)) << r.others;
    };
    const auto size = [&](qint64 i) {
        return qint64(64 + 3 * data.poems.at(repeats.at(i).poem).corpus.size());
    };
    const QString table = StagedTables::newName(QStringLiteral("repeat_poem"));
    // A few thousand rows after the bar's total was set: not counted on it.
    const auto report = std::exchange(progress, nullptr);
    QString error;
    const bool inserted =
        insert(connection, table,
               {QStringLiteral("id"), QStringLiteral("dynastyno"), QStringLiteral("poetno"),
                QStringLiteral("poemno"), QStringLiteral("grp"), QStringLiteral("entry"),
                QStringLiteral("corpus"), QStringLiteral("others")},
               repeats.size(), row, size, error);
    // Put back before the result is looked at, so a failure does not leave the callback switched
    // off. Meanwhile advance() has still added to written, just without a report.
    progress = report;
    if (!inserted) {
        message = error;
        return false;
    }
    // load() recorded 0 rows for this table. The number changes only after the commit; if this
    // method is not called, check() demands an empty table.
    for (StagedTables::Expected &e : expected)
        if (e.table == table)
            e.rows = repeats.size();
    return true;
}

// Sets message either way: a success clears what an earlier step left there.
bool TableLoader::check()
{
    // Still this import's tables: the lock is still held on this connection and every new
    // table holds what was written.
    message = StagedTables::check(connection, expected, lockKey);
    return message.isEmpty();
}

// The clauses from more go into the same RENAME TABLE, so the caller's tables change over together
// with these or not at all. It is given the tables that exist now, as it may have to move some of
// them aside.
bool TableLoader::swap(const std::function<QStringList(const QStringList &)> &more)
{
    // Checked right before the rename: a lost lock or a changed row count ends the swap with the
    // live tables untouched.
    if (!check())
        return false;
    QStringList existing;
    if (!StagedTables::list(connection, existing, &message))
        return false;
    const QStringList all = readingTables() + extraTables();
    QStringList renames = StagedTables::renames(all, existing);
    if (more)
        renames << more(existing);
    if (!run(QStringLiteral("RENAME TABLE ") + renames.join(QStringLiteral(", "))))
        return false;
    // Set before the old tables are dropped: if a drop fails, the method returns false although
    // the new tables are already live. The next prepare() drops what is left under the _old names.
    renamed = true;
    for (const QString &t : all)
        if (!run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(StagedTables::oldName(t))))
            return false;
    return true;
}

// Needs the import lock, as the _new names are shared between imports. Results are ignored, so
// message keeps the failure that led here. With the connection closed it does nothing, and the
// next prepare() drops the tables.
void TableLoader::discard()
{
    if (!QSqlDatabase::database(connection, false).isOpen())
        return;
    const QStringList all = readingTables() + extraTables();
    for (const QString &t : all)
        Sql::run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(StagedTables::newName(t)), {},
                 connection);
}
