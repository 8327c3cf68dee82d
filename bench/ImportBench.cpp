// The whole import of the chinese-poetry package, timed, next to the server's own bulk
// load (LOAD DATA) of the same rows into copies of the tables, in the same run.
//
//   lumo-import-bench [--searches] PACKAGE_FOLDER    (database from the usual settings; its
//                                   reading tables are replaced by the import)
// --searches then times five searches on what was imported: the first page and the count,
// the medians of five runs each (scripts/bench --scale sets them against the collection's
// own size).

#include "db/DbSettings.h"
#include "db/Sql.h"
#include "import/Importer.h"
#include "search/PoemSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QString connection = QStringLiteral("lumo_import_bench");

// The kernel's high-water mark of resident memory, from a line such as "VmHWM: 204800 kB", of
// which 204800 is taken; -1 when it cannot be read.
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// LOAD DATA's default format: tab between fields, line feed between rows, backslash escapes.
QByteArray escaped(const QByteArray &in)
{
    // A raw tab or line feed inside a poem would be read as the end of a field or a row, and a
    // lone backslash would swallow the character after it. A field of a, tab, b leaves as a,
    // backslash, t, b, which the load turns back into the tab.
    QByteArray out;
    out.reserve(in.size() + 8);
    for (const char c : in) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool dumpTable(const QString &table, const QString &path, qint64 *rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QSqlQuery q = Sql::run(QStringLiteral("SELECT * FROM %1").arg(table), {}, connection);
    *rows = 0;
    // Columns are written in the table's own order, which fits the copy because CREATE TABLE ...
    // LIKE keeps that order.
    const int columns = q.record().count();
    while (q.next()) {
        QByteArray line;
        for (int i = 0; i < columns; ++i) {
            if (i)
                line += '\t';
            line += escaped(q.value(i).toString().toUtf8());
        }
        line += '\n';
        file.write(line);
        ++*rows;
    }
    // A failure ends the loop just as the last row does, so the error alone tells a whole table
    // from a broken-off one. Returning closes the file, which writes out its buffer before LOAD
    // DATA reads it.
    return !q.lastError().isValid();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

// A page of hits, then the count, as the search window asks for them.
bool timeSearches()
{
    const QStringList queries{QStringLiteral("月"), QStringLiteral("明月"),
                              QStringLiteral("人生若只如初见"), QStringLiteral("春风 杨柳"),
                              QStringLiteral("蘇軾")};
    std::printf("| search | hits | first page (ms) | count (ms) |\n|---|---:|---:|---:|\n");
    for (const QString &query : queries) {
        QList<double> page, count;
        int hits = -1;
        for (int run = 0; run < 5; ++run) {
            PoemSearch search(connection);
            QElapsedTimer clock;
            clock.start();
            if (!search.start(PoemSearch::wordsOf(query))) {
                std::fprintf(stderr, "search %s failed: %s\n", qPrintable(query),
                             qPrintable(search.error()));
                return false;
            }
            search.next(50);
            page << clock.nsecsElapsed() / 1e6;
            clock.restart();
            while (!search.countStep()) { }
            count << clock.nsecsElapsed() / 1e6;
            hits = search.count().value_or(-1);
        }
        std::printf("| %s | %d | %.1f | %.1f |\n", qPrintable(query), hits, median(page),
                    median(count));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool searches = args.removeAll(QStringLiteral("--searches")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: lumo-import-bench [--searches] PACKAGE_FOLDER\n");
        return 2;
    }

    QElapsedTimer clock;
    clock.start();
    Importer importer;
    if (importer.run(args.first()) != 0) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(importer.error()));
        return 1;
    }
    const qint64 importMs = clock.elapsed();
    const long importPeak = peakKilobytes();

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
    DbSettings settings = DbSettings::load();
    settings.applyTo(db);
    if (!db.open()) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    Sql::run(QStringLiteral("SET NAMES utf8mb4"), {}, connection);

    QTemporaryDir dir;
    const QStringList tables{QStringLiteral("tsc"), QStringLiteral("poem"), QStringLiteral("poet")};
    qint64 loadMs = 0;
    qint64 allRows = 0;
    for (const QString &t : tables) {
        const QString path = dir.filePath(t + QStringLiteral(".tsv"));
        qint64 rows = 0;
        if (!dumpTable(t, path, &rows)) {
            std::fprintf(stderr, "cannot dump %s\n", qPrintable(t));
            return 1;
        }
        allRows += rows;
        const QString copy = QStringLiteral("bench_load_") + t;
        Sql::run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(copy), {}, connection);
        Sql::run(QStringLiteral("CREATE TABLE %1 LIKE %2").arg(copy, t), {}, connection);
        clock.restart();
        // The file name is ours, not outside data; LOAD DATA takes no bound file name.
        QSqlQuery q = Sql::run(
            QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE %2 CHARACTER SET utf8mb4")
                .arg(path, copy),
            {}, connection);
        const qint64 ms = clock.elapsed();
        if (q.lastError().isValid()) {
            std::fprintf(stderr, "LOAD DATA into %s failed: %s\n", qPrintable(copy),
                         qPrintable(q.lastError().text()));
            return 1;
        }
        loadMs += ms;
        std::printf("  LOAD DATA %-5s %8lld rows %8.2f s\n", qPrintable(t), rows, ms / 1000.0);
        Sql::run(QStringLiteral("DROP TABLE %1").arg(copy), {}, connection);
    }

    const Importer::Summary &s = importer.summary();
    std::printf(
        "lumo-import, whole run:  %8.2f s  (read %.2f s, write %.2f s), %lld poems, peak %ld MB\n",
        importMs / 1000.0, s.readMs / 1000.0, s.loadMs / 1000.0, s.poems, importPeak / 1024);
    std::printf("server LOAD DATA, same %lld rows: %8.2f s\n", allRows, loadMs / 1000.0);
    // The import writes the search index as well, which LOAD DATA does not.
    std::printf("ratio import / LOAD DATA: %.2f (goal <= 3, the search index included)\n",
                loadMs > 0 ? double(importMs) / loadMs : 0.0);
    if (searches && !timeSearches())
        return 1;
    return 0;
}
