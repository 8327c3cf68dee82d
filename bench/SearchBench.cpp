// Search on the whole collection: ours through the window (Enter in the search field until
// the first page is laid out and painted, then until the number found is shown) against
// the baseline, a plain scan (LIKE '%word%') of the same normalized texts in an InnoDB
// table, for the same hits in the same order (its groups and prominence by a CASE and an
// ORDER BY of its own); both counts, which must be equal.
//
//   lumo-search-bench [--runs N] [--fts5 FILE] [--reader-config FILE]
//
// Beside them the peer: SQLite FTS5 over the same normalized texts (bench/Fts5Peer), kept
// in FILE (built again when it was made for another index), its count of each query.
//
// Runs on the database "lumo_bench" that lumo-reader-bench imports (its search index is
// built first when it has none); the scan's table goes into "lumo_bench_base".
// --reader-config FILE: the window searches as the reader of FILE instead, a reader's
// settings that lumo-db add-reader wrote for a shared server (TCP, TLS, no mroonga_command)
// holding the same collection; the scan and the peer stay where they are.

#include "app/connectdatabase.h"
#include "bench/BenchProcess.h"
#include "bench/Fts5Peer.h"
#include "bench/PaintClock.h"
#include "db/DbSettings.h"
#include "db/Sql.h"
#include "import/BatchInsert.h"
#include "import/Importer.h"
#include "mainwindow/LumoMainWindow.h"
#include "reader/ReaderCore.h"
#include "search/PoemSearch.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexCheck.h"
#include "search/SearchSession.h"
#include "searchui/SearchResultModel.h"
#include "text/PoemText.h"
#include "text/SearchText.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>

namespace {

const QString admin = QStringLiteral("bench_admin");
const QString benchDb = QStringLiteral("lumo_bench");
const QString baseDb = QStringLiteral("lumo_bench_base");

QTextStream out(stdout);

bool run(const QString &sql)
{
    QSqlQuery q = Sql::run(sql, {}, admin);
    if (q.lastError().isValid()) {
        out << "bench: " << sql.left(100) << ": " << q.lastError().text() << Qt::endl;
        return false;
    }
    return true;
}

// The set of tables of the bench database's index.
QString indexSet()
{
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT tableset FROM `%1`.search_info").arg(benchDb), {}, admin);
    return q.next() ? q.value(0).toString() : QString();
}

// The baseline's table: the normalized texts the index holds, the anthologies' texts
// with them, as one InnoDB table; with each poem's prominence and bare title as the index
// holds them, and its clauses (of the text and the anthologies' texts, each bare, a line
// feed before and after each) for the scan's own test of a line.
bool copyTexts()
{
    if (!run(
            QStringLiteral(
                "CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin")
                .arg(baseDb))
        || !run(QStringLiteral("DROP TABLE IF EXISTS `%1`.search_scan").arg(baseDb))
        || !run(QStringLiteral(
                    "CREATE TABLE `%1`.search_scan (id INT NOT NULL PRIMARY KEY, title MEDIUMTEXT "
                    "NOT NULL, poet TEXT NOT NULL, body MEDIUMTEXT NOT NULL, anth MEDIUMTEXT NOT "
                    "NULL, prominence SMALLINT NOT NULL, bare VARCHAR(100) NOT NULL, clauses "
                    "MEDIUMTEXT NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
                    "COLLATE=utf8mb4_nopad_bin")
                    .arg(baseDb)))
        return false;
    const QString set = indexSet();
    for (int part = 1; part <= SearchIndex::partCount; ++part) {
        QSqlQuery q = Sql::run(QStringLiteral("SELECT id, title, poet, body, anth, prominence, "
                                              "bare FROM `%1`.%2")
                                   .arg(benchDb, SearchIndex::partTable(part, set)),
                               {}, admin);
        if (q.lastError().isValid()) {
            out << "bench: " << q.lastError().text() << Qt::endl;
            return false;
        }
        QList<QVariantList> rows;
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < 7; ++c)
                row << q.value(c);
            QString clauses(QLatin1Char('\n'));
            for (const QString &text : {row.at(3).toString(), row.at(4).toString()})
                for (const QString &c : PoemText::clauseTexts(text))
                    clauses += SearchText::bare(c) + QLatin1Char('\n');
            rows.append(row << clauses);
        }
        const QString error =
            BatchInsert(admin, QStringLiteral("`%1`.search_scan").arg(baseDb),
                        {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("poet"),
                         QStringLiteral("body"), QStringLiteral("anth"),
                         QStringLiteral("prominence"), QStringLiteral("bare"),
                         QStringLiteral("clauses")})
                .write(
                    rows.size(), [&](qint64 i, QVariantList &values) { values << rows.at(i); },
                    [&](qint64 i) {
                        qint64 bytes = 32;
                        for (const QVariant &v : rows.at(i))
                            bytes += 3 * v.toString().size();
                        return bytes;
                    });
        if (!error.isEmpty()) {
            out << "bench: " << error << Qt::endl;
            return false;
        }
    }
    return true;
}

struct Scan
{
    QList<int> firstPage;
    int count = 0;
    double pageMs = 0;
    double countMs = 0;
};

// Every word in the title, the poet's name, the text or the anthologies' texts; the groups
// by a CASE, each by prominence, then by id: the poems of a poet of exactly the words'
// name first, then the title equal to the words joined, the title and the poet's name
// holding them together, a clause of 4 Han characters or more equal to them, the title,
// the poet's name, the rest.
Scan scan(const QStringList &words, int page)
{
    QStringList each, inTitle, inPoet, inEither, anyTitle, anyPoet;
    QVariantList values, titleValues, poetValues, eitherValues, anyTitleValues, anyPoetValues;
    for (const QString &w : words) {
        each << QStringLiteral(
            "(title LIKE CONCAT('%', ?, '%') OR poet LIKE CONCAT('%', ?, '%') "
            "OR body LIKE CONCAT('%', ?, '%') OR anth LIKE CONCAT('%', ?, '%'))");
        values << w << w << w << w;
        inTitle << QStringLiteral("title LIKE CONCAT('%', ?, '%')");
        titleValues << w;
        inPoet << QStringLiteral("poet LIKE CONCAT('%', ?, '%')");
        poetValues << w;
        inEither << QStringLiteral(
            "(title LIKE CONCAT('%', ?, '%') OR poet LIKE CONCAT('%', ?, '%'))");
        eitherValues << w << w;
    }
    anyTitle = inTitle;
    anyTitleValues = titleValues;
    anyPoet = inPoet;
    anyPoetValues = poetValues;
    const QString joined = PoemSearch::poetName(words);
    const QString where = each.join(QStringLiteral(" AND "));
    const QString groups =
        QStringLiteral("CASE WHEN poet = ? THEN 0 WHEN bare = ? THEN 1 "
                       "WHEN %1 AND (%2) AND (%3) THEN 2 "
                       "WHEN ? AND clauses LIKE CONCAT('%\n', ?, '\n%') THEN 3 "
                       "WHEN %4 THEN 4 WHEN %5 THEN 5 ELSE 6 END")
            .arg(inEither.join(QStringLiteral(" AND ")), anyTitle.join(QStringLiteral(" OR ")),
                 anyPoet.join(QStringLiteral(" OR ")), inTitle.join(QStringLiteral(" AND ")),
                 inPoet.join(QStringLiteral(" AND ")));
    const QVariantList groupValues = QVariantList{joined, joined} + eitherValues + anyTitleValues
        + anyPoetValues + QVariantList{PoemText::hanCount(joined) >= PoemSearch::lineLength, joined}
        + titleValues + poetValues;
    Scan s;
    QElapsedTimer clock;
    clock.start();
    QSqlQuery q = Sql::run(QStringLiteral("SELECT id FROM `%1`.search_scan WHERE %2 ORDER BY "
                                          "%3, prominence DESC, id LIMIT %4")
                               .arg(baseDb, where, groups)
                               .arg(page),
                           values + groupValues, admin);
    while (q.next())
        s.firstPage << q.value(0).toInt();
    s.pageMs = clock.nsecsElapsed() / 1e6;
    clock.restart();
    q = Sql::run(
        QStringLiteral("SELECT COUNT(*) FROM `%1`.search_scan WHERE %2").arg(baseDb, where), values,
        admin);
    s.count = q.next() ? q.value(0).toInt() : -1;
    s.countMs = clock.nsecsElapsed() / 1e6;
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchProcess::prepare();
    QApplication app(argc, argv);
    QTranslator translator;
    BenchProcess::translate(app, translator);
    int runs = 20;
    QString peerFile = QDir::temp().filePath(QStringLiteral("lumo-fts5-peer.sqlite"));
    QString readerConfig;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--fts5") && i + 1 < args.size())
            peerFile = args[++i];
        else if (args[i] == QLatin1String("--reader-config") && i + 1 < args.size())
            readerConfig = args[++i];
    }

    if (!BenchProcess::openServer(admin, out))
        return 1;
    qputenv("LUMO_DB_NAME", benchDb.toUtf8());
    // An index of another normalization (an earlier variant table, or none) is built anew
    // too: the window would not search it.
    QSqlQuery live =
        Sql::run(QStringLiteral("SELECT * FROM `%1`.search_info").arg(benchDb), {}, admin);
    if (live.lastError().isValid() || !live.next()
        || live.value(live.record().indexOf(QStringLiteral("normalization"))).toString()
            != SearchText::version()) {
        out << "bench: " << benchDb << " has no search index of this normalization; building it"
            << Qt::endl;
        Importer importer;
        if (importer.rebuildSearch() != 0) {
            out << "bench: " << importer.error() << Qt::endl;
            return 1;
        }
    }
    if (!copyTexts())
        return 1;
    Fts5Peer peer;
    QString why;
    QElapsedTimer built;
    built.start();
    if (!peer.open(peerFile, admin, QStringLiteral("`%1`.search_scan").arg(baseDb), indexSet(),
                   &why)) {
        out << "bench: the FTS5 peer: " << why << Qt::endl;
        return 1;
    }
    out << "FTS5 peer " << peerFile << " ready in " << built.elapsed() / 1000.0 << " s" << Qt::endl;

    // About 30 queries: words of 1, 2, 4 and 7 characters, two words, traditional script,
    // poets' names, titles, no hits and quotes; last a title with its poet, a line and two
    // titles that many poems share, whose best-known poem comes first.
    const QStringList queries{QStringLiteral("月"),
                              QStringLiteral("人"),
                              QStringLiteral("鹤"),
                              QStringLiteral("明月"),
                              QStringLiteral("春风"),
                              QStringLiteral("何处"),
                              QStringLiteral("明月清风"),
                              QStringLiteral("人生如梦"),
                              QStringLiteral("飞流直下三千尺"),
                              QStringLiteral("人生若只如初见"),
                              QStringLiteral("明月 故乡"),
                              QStringLiteral("春风 杨柳"),
                              QStringLiteral("春風"),
                              QStringLiteral("黃河遠上"),
                              QStringLiteral("李白"),
                              QStringLiteral("蘇軾"),
                              QStringLiteral("静夜思"),
                              QStringLiteral("水调歌头"),
                              QStringLiteral("无此诗句啊"),
                              QStringLiteral("床前明月光"),
                              QStringLiteral("红泥小火炉"),
                              QStringLiteral("寒雨连江夜入吴"),
                              QStringLiteral("万径人踪灭"),
                              QStringLiteral("劍"),
                              QStringLiteral("\"明月\"何处"),
                              QStringLiteral("「春风」不度"),
                              QStringLiteral("黄鹤楼 崔颢"),
                              QStringLiteral("千山鸟飞绝"),
                              QStringLiteral("春江花月夜"),
                              QStringLiteral("将进酒")};

    QTemporaryDir sharedHome;
    if (!readerConfig.isEmpty()) {
        if (!BenchProcess::useReaderSettings(readerConfig, sharedHome, out))
            return 1;
        out << "searching as the reader of " << readerConfig << " on "
            << DbSettings::load().server() << Qt::endl;
    }
    LumoMainWindow window(connectReader(), nullptr, "Lumo Main Window");
    // The reader benchmark's size: the dock shows about 35 rows, fewer than a page.
    window.resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("search"));
    auto *view = window.findChild<QTreeView *>(QStringLiteral("results"));
    auto *model = view ? qobject_cast<SearchResultModel *>(view->model()) : nullptr;
    if (!field || !model || !field->isEnabled()) {
        out << "bench: the window has no usable search field" << Qt::endl;
        return 1;
    }

    // The index's check (SearchIndexCheck) runs once in the background as search opens; the
    // timing begins after it, as a reader's searches do after the window's first seconds.
    // On a server without mroonga_command its probes are counted by MATCH … AGAINST, seconds
    // of the server's time that would otherwise fall on the first queries' counts.
    if (const auto *session = window.findChild<SearchSession *>()) {
        QElapsedTimer checking;
        checking.start();
        while (session->indexCheck()->isRunning() && checking.elapsed() < 120000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        out << "the index's check in the background: " << checking.elapsed()
            << " ms, before the timing" << Qt::endl;
    }
    PaintClock paints;
    view->viewport()->installEventFilter(&paints);
    out << "\n"
        << runs << " runs each, milliseconds (median); ours from Enter until the view has painted "
        << "the first rows, until it holds a full page, and until the number found is shown; the scan's "
        << "first page and count are one statement each; \"count after rows\" is the count shown less "
        << "the first rows; FTS5 the peer's count of the same query\n\n";
    out << "| query | hits | ours first rows | ours page full | ours count shown | ours count after "
           "rows | ours SQL to first rows | scan first page | scan count | scan hits | FTS5 count | "
           "FTS5 hits | same page and count | scan / ours |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    bool allEqual = true;
    QList<double> worst, worstCount;
    for (const QString &query : queries) {
        QList<double> page, filled, counted, after;
        quint64 statements = 0;
        QList<int> shown;
        for (int i = 0; i < runs; ++i) {
            field->setText(query);
            QCoreApplication::processEvents();
            const quint64 before = Sql::statementCount();
            QElapsedTimer clock;
            clock.start();
            paints.arm();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(field, &press);
            // Until the view has painted the first rows: what the reader sees.
            while (paints.painted < 0)
                QCoreApplication::processEvents();
            page << paints.painted;
            statements = Sql::statementCount() - before;
            // The rest of the page, when the first rows came ahead of it.
            while (model->poemIds().size() < SearchResultModel::pageSize
                   && model->canFetchMore(QModelIndex()))
                QCoreApplication::processEvents();
            filled << clock.nsecsElapsed() / 1e6;
            while (model->isCounting())
                QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            counted << clock.nsecsElapsed() / 1e6;
            after << counted.last() - page.last();
        }
        // The poets' rows above the poems are no hits.
        shown = model->poemIds().mid(0, SearchResultModel::pageSize);
        const int hits = model->count().value_or(-1);
        QList<double> scanPage, scanCount;
        Scan s;
        for (int i = 0; i < std::max(3, runs / 4); ++i) {
            s = scan(PoemSearch::wordsOf(query), SearchResultModel::pageSize);
            scanPage << s.pageMs;
            scanCount << s.countMs;
        }
        QList<double> peerCount;
        std::optional<int> peerHits;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            peerHits = peer.count(PoemSearch::wordsOf(query));
            peerCount << clock.nsecsElapsed() / 1e6;
        }
        const bool same = s.firstPage == shown && s.count == hits && peerHits == hits;
        allEqual = allEqual && same;
        const double ours = BenchProcess::median(page);
        worst << ours;
        worstCount << BenchProcess::median(after);
        out << "| " << query << " | " << hits << " | " << QString::number(ours, 'f', 2) << " | "
            << QString::number(BenchProcess::median(filled), 'f', 2) << " | "
            << QString::number(BenchProcess::median(counted), 'f', 2) << " | "
            << QString::number(BenchProcess::median(after), 'f', 2) << " | " << statements << " | "
            << QString::number(BenchProcess::median(scanPage), 'f', 2) << " | "
            << QString::number(BenchProcess::median(scanCount), 'f', 2) << " | " << s.count << " | "
            << QString::number(BenchProcess::median(peerCount), 'f', 2) << " | "
            << peerHits.value_or(-1) << " | " << (same ? "yes" : "NO") << " | "
            << QString::number(ours > 0 ? BenchProcess::median(scanPage) / ours : 0, 'f', 1)
            << "× |\n";
    }
    out << "\nslowest median to the first rows: "
        << QString::number(*std::max_element(worst.begin(), worst.end()), 'f', 2)
        << " ms (goal <= 30); slowest median from the first rows to the count: "
        << QString::number(*std::max_element(worstCount.begin(), worstCount.end()), 'f', 2)
        << " ms (goal <= 16); every count and first page the scan's, and every count the peer's: "
        << (allEqual ? "yes" : "NO") << "\n";
    out << "peak memory: " << BenchProcess::peakMegabytes()
        << " MB (maximum resident set of this process)\n";
    return allEqual ? 0 : 1;
}
