// The concordance on the whole collection: the counts by dynasty and poet through both
// paths (Groonga's select through mroonga_command, and MATCH … AGAINST), the first page of
// rows in the view, the sorts of all rows, the peak memory; every hit and occurrence
// checked against a plain scan of the same normalized texts.
//
//   lumo-concordance-bench [--runs N]
//
// Runs on "lumo_bench", after lumo-search-bench, whose scan table in "lumo_bench_base"
// (search_scan: the normalized texts the index holds) is the scan read here.

#include "app/connectdatabase.h"
#include "bench/BenchProcess.h"
#include "bench/PaintClock.h"
#include "concordance/Concordance.h"
#include "concordanceui/ConcordanceView.h"
#include "db/Sql.h"
#include "reader/ReaderCore.h"
#include "text/DisplayScript.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTextStream>
#include <QTranslator>

#include <algorithm>

namespace {

// The connection that reads the scan table from its other database; the timed concordances do not
// name it.
const QString admin = QStringLiteral("bench_admin");
QTextStream out(stdout);

QString ms(double v)
{
    return QString::number(v, 'f', 2);
}

// One poem of the scan table; `anth` holds several anthologies' texts, one to a line, which scan
// splits again.
struct Text
{
    int id;
    QString title, poet, body, anth;
};

// Every word in a field (the anthologies' texts apart), the first word's occurrences in
// the text one at each place it starts.
QList<ConcordanceHits::Hit> scan(const QList<Text> &texts, const QStringList &words)
{
    QList<ConcordanceHits::Hit> hits;
    const auto in = [](const QString &text, const QString &w) { return text.contains(w); };
    for (const Text &t : texts) {
        bool all = true;
        for (const QString &w : words) {
            // Each word may be found in a different field: for 明月 故乡, a title with 明月 and a text
            // with 故乡 make a hit.
            bool found = in(t.title, w) || in(t.poet, w) || in(t.body, w);
            if (!found)
                for (const QString &a : t.anth.split(QLatin1Char('\n')))
                    found = found || in(a, w);
            all = all && found;
        }
        if (!all)
            continue;
        // Only the text is counted, so a poem whose title alone holds the first word is a hit with
        // 0 occurrences. `words` must not be empty, as its first word is taken here.
        int n = 0;
        const QString &w = words.first();
        // The search goes on one character after each find, not after the whole word, so
        // overlapping places count: 人人 in 人人人 is found at 0 and at 1, which makes 2.
        for (qsizetype at = t.body.indexOf(w); at >= 0; at = t.body.indexOf(w, at + 1))
            ++n;
        hits.append({t.id, n});
    }
    return hits;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchProcess::prepare();
    QApplication app(argc, argv);
    QTranslator translator;
    BenchProcess::translate(app, translator);
    int runs = 20;
    const QStringList args = app.arguments();
    // The number after --runs is skipped as an argument of its own. Zero, a negative number or a
    // word that is no number gives 1, so the loops below run at least once and `expected` is
    // always filled; a --runs without a number leaves 20.
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
    if (!BenchProcess::openServer(admin, out))
        return 1;
    // Set before connectDatabase loads the settings, so that the default connection opens on the
    // benchmark's database whatever the settings name.
    qputenv("LUMO_DB_NAME", "lumo_bench");
    if (!connectDatabase())
        return 1;
    // Without Groonga's path there would be nothing to set against MATCH, so the program stops
    // before it reads the texts.
    if (ConcordanceHits::pathOf(QLatin1String(QSqlDatabase::defaultConnection))
        != ConcordanceHits::Groonga) {
        out << "bench: the server has no mroonga_command" << Qt::endl;
        return 1;
    }

    QList<Text> texts;
    {
        // The order by id is needed by the comparison below: scan keeps the order of the texts,
        // and two lists are equal only when their hits stand in the same order.
        QSqlQuery q = Sql::run(
            QStringLiteral("SELECT id, title, poet, body, anth FROM lumo_bench_base.search_scan "
                           "ORDER BY id"),
            {}, admin);
        if (q.lastError().isValid()) {
            out << "bench: no scan table (run lumo-search-bench first): " << q.lastError().text()
                << Qt::endl;
            return 1;
        }
        while (q.next())
            texts.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString(), q.value(4).toString()});
    }

    const QStringList queries{
        QStringLiteral("人"),   QStringLiteral("月"),   QStringLiteral("明月"),
        QStringLiteral("人间"), QStringLiteral("愁"),   QStringLiteral("春风"),
        QStringLiteral("何处"), QStringLiteral("人人"), QStringLiteral("明月 故乡")};
    out << "\n"
        << runs
        << " runs each, milliseconds (median): the hits with their occurrences and the counts "
           "by dynasty and poet, through Groonga's select and through MATCH; against a scan of "
           "the same normalized texts\n\n";
    out << "| query | poems | occurrences | counts, Groonga | counts, MATCH | scan | same as the "
           "scan (both paths) |\n|---|---:|---:|---:|---:|---:|---:|\n";
    bool allEqual = true;
    QList<double> worst;
    Concordance groonga, match;
    // The catalogue's runs are read once, at the first concordance.
    groonga.start({QStringLiteral("月")}, ConcordanceHits::Groonga);
    match.start({QStringLiteral("月")}, ConcordanceHits::Match);
    // Both are waited for before the first clock starts, so that neither of these untimed readings
    // runs on into a measured one.
    groonga.wait();
    match.wait();
    for (const QString &query : queries) {
        const QStringList words = PoemSearch::wordsOf(query);
        QList<double> g, m, s;
        QList<ConcordanceHits::Hit> expected;
        // The two paths take turns within each run, so that a change in the machine's load meets
        // both alike. Each time covers start and wait together, since start alone does not mean
        // that the hits are there.
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            groonga.start(words, ConcordanceHits::Groonga);
            groonga.wait();
            g << clock.nsecsElapsed() / 1e6;
            clock.restart();
            match.start(words, ConcordanceHits::Match);
            match.wait();
            m << clock.nsecsElapsed() / 1e6;
            // The scan goes through every text in memory and gives the same hits each time, so
            // three runs are enough: with the default 20 runs, its median is of 3 timings and the
            // others' are of 20.
            if (i < 3) {
                clock.restart();
                expected = scan(texts, words);
                s << clock.nsecsElapsed() / 1e6;
            }
        }
        int occurrences = 0;
        for (const ConcordanceHits::Hit &h : std::as_const(expected))
            occurrences += h.occurrences;
        if (!groonga.error().isEmpty())
            out << "groonga: " << groonga.error().left(300) << Qt::endl;
        // Checked on the results of the last run, which the two objects still hold. A row stands
        // for one occurrence of the first word, so the rows must equal the sum of the occurrences,
        // not the number of poems: hits with 2, 0 and 1 occurrences make 3 rows.
        const bool same = groonga.hitList() == expected && match.hitList() == expected
            && groonga.rowCount() == occurrences;
        allEqual = allEqual && same;
        // Holds one figure in the end, Groonga's median for 人. Were 人 taken out of the queries,
        // the closing line would show 0.00 ms.
        if (query == QStringLiteral("人"))
            worst << BenchProcess::median(g);
        out << "| " << query << " | " << expected.size() << " | " << occurrences << " | "
            << ms(BenchProcess::median(g)) << " | " << ms(BenchProcess::median(m)) << " | "
            << ms(BenchProcess::median(s)) << " | " << (same ? "yes" : "NO") << " |\n";
    }

    // The view: from the words to its first page of rows painted, the counts with it.
    DisplayScript script;
    // The view keeps a pointer to `script`, which is declared first and so destroyed after it.
    ConcordanceView view(&script);
    view.resize(1400, 500);
    view.show();
    QCoreApplication::processEvents();
    PaintClock paints;
    // A table view receives its paint events on its viewport, so a filter on the view itself would
    // miss them.
    view.kwicView()->viewport()->installEventFilter(&paints);
    out << "\nthe view: from the words until the first page of rows is painted (the counts "
           "read first, through Groonga); the sorts of all rows by the text after the word, "
           "with the first page on show meanwhile\n\n";
    out << "| query | rows | first page painted | counts whole | sort by text after | sort by "
           "text before |\n|---|---:|---:|---:|---:|---:|\n";
    for (const QString &query : {QStringLiteral("明月"), QStringLiteral("人间"),
                                 QStringLiteral("月"), QStringLiteral("人")}) {
        QList<double> first, whole, after, before;
        // One character finds far more rows than two, so it gets 3 runs; the two-character words
        // get half of `runs`, but at least 3: 10 of 20, and 3 of 4.
        const int sortRuns = query.size() == 1 ? 3 : std::max(3, runs / 2);
        for (int i = 0; i < sortRuns; ++i) {
            // Empties the view and lets that be painted before the clock is armed; otherwise the
            // paint of the old rows or of the empty table could be taken for the new first page.
            view.showWords({}, QString());
            QCoreApplication::processEvents();
            paints.arm();
            view.showWords(PoemSearch::wordsOf(query), query);
            // Paint events arrive only through the event loop, so it is turned here instead of
            // blocking in wait; `painted` stays negative until the page is painted.
            while (paints.painted < 0)
                QCoreApplication::processEvents();
            first << paints.painted;
            while (view.concordance()->reading())
                QCoreApplication::processEvents();
            whole << paints.elapsed();
            for (const KwicOrder::Order o : {KwicOrder::After, KwicOrder::Before}) {
                QElapsedTimer clock;
                clock.start();
                view.concordance()->setOrder(o);
                // The sort is done in steps, driven here without handling events in between, so
                // the time is that of the sorting and not of repainting the view.
                while (view.concordance()->pending())
                    view.concordance()->step();
                (o == KwicOrder::After ? after : before) << clock.nsecsElapsed() / 1e6;
            }
        }
        out << "| " << query << " | " << view.concordance()->rowCount() << " | "
            << ms(BenchProcess::median(first)) << " | " << ms(BenchProcess::median(whole)) << " | "
            << ms(BenchProcess::median(after)) << " | " << ms(BenchProcess::median(before))
            << " |\n";
    }
    out << "\ncounts of 人 through Groonga: " << ms(worst.value(0))
        << " ms (goal <= 50); every hit and occurrence the scan's: " << (allEqual ? "yes" : "NO")
        << "\n";
    out << "peak memory: " << BenchProcess::peakMegabytes()
        << " MB (maximum resident set of this process, the scan's texts included)\n";
    // Only a difference from the scan makes the program fail; a time above the goal is printed but
    // still ends with 0.
    return allEqual ? 0 : 1;
}
