// The concordance of a search: its hits and occurrences, counted by dynasty and poet, the
// rows in context, each position and each order, all against a plain scan of the same
// normalized texts, through both paths (Groonga's own select and MATCH … AGAINST).

#include "concordance/Concordance.h"
#include "concordance/KwicContext.h"
#include "db/CatalogueSummary.h"
#include "import/Importer.h"
#include "search/GroongaCommand.h"
#include "search/SearchIndex.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"
#include "text/PoemText.h"
#include "text/SearchText.h"

#include <QJsonArray>
#include <QSqlError>
#include <QtTest>

namespace {

// Poet numbers start again in each dynasty, so a poet is told apart by dynastyno and poetno
// together: 0001 is 李白 under C and 蘇軾 under E.
struct Poem
{
    int id;
    QString dynastyno;
    QString dynasty;
    QString poetno;
    QString poet;
    QString title;
    QString text;
};

// Two dynasties, poets of one name in both, overlapping occurrences (人人人), both scripts,
// a word in a title alone, a word at every place of a clause, notes, characters outside
// the BMP and the engine's operators as text.
const QList<Poem> &poems()
{
    // The ids run from 1 without a gap in list order, and poemOf() counts on it. A new poem goes
    // at the end with the next id; it also changes the fixed numbers in narrowedToAPoet() and may
    // change the rows listed in positions_data().
    static const QList<Poem> all{
        {1, "C", "唐", "0001", "李白", "静夜思",
         "床前明月光，疑是地上霜。\n举头望明月，低头思故乡。"},
        {2, "C", "唐", "0001", "李白", "月下獨酌",
         "花間一壺酒，獨酌無相親。\n舉杯邀明月，對影成三人。"},
        {3, "C", "唐", "0002", "杜甫", "月夜",
         "今夜鄜州月，閨中只獨看。\n人人人不見，明月（一作明日）何時來。"},
        {4, "C", "唐", "0003", "無名氏", "明月", "無題之詩。"},
        {5, "E", "宋", "0001", "蘇軾", "水调歌头",
         "明月几时有，把酒问青天。\n人有悲欢离合，月有阴晴圆缺。\n但愿人长久，千里共婵娟。"},
        {6, "E", "宋", "0002", "無名氏", "愁",
         "愁人愁，愁，一愁到底愁。\n𠀀月𠀁，x+y<z>~w \"月\"。"},
        {7, "E", "宋", "0003", "李清照", "声声慢",
         "寻寻觅觅，冷冷清清，凄凄惨惨戚戚。\n乍暖还寒时候，最难将息。\n满地黄花堆积，憔悴损，如今有谁堪摘？守着窗儿，独自怎生得黑？梧桐更兼细雨，到黄昏、点点滴滴。这次第，怎一个愁字了得！"},
        // Longer than the 64 KB of a function's string as the driver would read it.
        {8, "E", "宋", "0004", "某甲", "长",
         QStringLiteral("江流天地外，山色有无中。").repeated(2000)},
    };
    return all;
}

struct Scan
{
    // One hit for each poem that holds all the words, with the first word's occurrences in its
    // text. That number may be 0: 明月 finds poem 4 by its title alone.
    QList<ConcordanceHits::Hit> hits;
    // Each occurrence in running order: id, start in the normalized text.
    QList<QPair<int, int>> rows;
};

int occurrencesIn(const QString &text, const QString &w)
{
    // The step is one place and not the length of the word, so overlapping occurrences count: 人人
    // in 人人人 is found at 0 and at 1, which makes 2. A text shorter than the word gives 0. The word
    // must not be empty, as it would match at every place.
    int n = 0;
    for (qsizetype i = 0; i + w.size() <= text.size(); ++i)
        n += QStringView(text).mid(i, w.size()) == w;
    return n;
}

// The plain scan: every word in the title, poet or text; the first word's occurrences in
// the text, one at each place it starts.
Scan scan(const QStringList &words)
{
    Scan s;
    for (const Poem &p : poems()) {
        const QString title = SearchText::normalize(p.title);
        const QString poet = SearchText::normalize(p.poet);
        const QString text = SearchText::normalize(p.text);
        // Each word may stand in another field: for 明月 李白 the poems 1 and 2 match, the first word
        // by their text and the second by their poet. The check for an empty list comes first
        // because words.first() is read further down.
        if (words.isEmpty() || !std::all_of(words.cbegin(), words.cend(), [&](const QString &w) {
                return title.contains(w) || poet.contains(w) || text.contains(w);
            }))
            continue;
        s.hits.append({p.id, occurrencesIn(text, words.first())});
        // The same walk as in occurrencesIn(), so the rows of a poem are as many as the
        // occurrences in its hit. Starts are counted in UTF-16 units, in which a character outside
        // the BMP takes two.
        for (qsizetype i = 0; i + words.first().size() <= text.size(); ++i)
            if (QStringView(text).mid(i, words.first().size()) == words.first())
                s.rows.append({p.id, int(i)});
    }
    return s;
}

const Poem &poemOf(int id)
{
    // Valid for the ids 1 to 8 only, as the id is turned straight into a place in the list.
    return poems().at(id - 1);
}

} // namespace

// Lets the path travel as a column of test data: addColumn and QFETCH keep their values in a
// QVariant, which needs the type declared.
Q_DECLARE_METATYPE(ConcordanceHits::Path)

class TestConcordance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void countsAreThoseOfAScan_data();
    void countsAreThoseOfAScan();
    void rowsAreThoseOfAScan_data();
    void rowsAreThoseOfAScan();
    void positions_data();
    void positions();
    void orders_data();
    void orders();
    void narrowedToAPoet();
    void ratePerTenThousand();
    void noIndex();
    void otherNormalizationRefused();
    void longAnswer();

private:
    // Kept out of the slots, since Qt Test would run a private slot as a test of its own.
    void finish(Concordance &c);
    // One database serves all the tests and is filled once, in initTestCase(). A test that changes
    // it has to put it back for those that run after it.
    TestDb db;
};

void TestConcordance::initTestCase()
{
    QVERIFY(db.isOpen());
    // The poem's own code is its id in four digits, 0001 for poem 1, so that no two poems share
    // one, even those of the same poet.
    for (const Poem &p : poems())
        Fixture::poem(db, p.id, p.dynastyno, p.dynasty, p.poetno, p.poet,
                      QStringLiteral("%1").arg(p.id, 4, 10, QLatin1Char('0')), p.title, p.text);
    // The index is built from the rows just inserted, so this has to come after the loop. Poems
    // added later would be missing from each search.
    Importer importer;
    QCOMPARE(importer.rebuildSearch(), 0);
    // The test server is a private instance: Groonga's commands are there.
    QCOMPARE(ConcordanceHits::pathOf(db.connection()), ConcordanceHits::Groonga);
}

void TestConcordance::finish(Concordance &c)
{
    // A failed QVERIFY returns from this helper alone. A step that fails therefore ends the loop
    // and marks the test as failed, but the caller goes on with its next line.
    while (c.pending())
        QVERIFY(c.step());
}

void TestConcordance::countsAreThoseOfAScan_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<ConcordanceHits::Path>("path");
    // 月夜 stands in the title of poem 3 and in no text, so it counts a poem without an occurrence.
    // 無名氏 does the same for two poems, one in each dynasty. The operators, quotes and SQL must be
    // searched as plain text, and the last two queries find nothing.
    const QStringList queries{"月",   "明月",      "人人",   "人",
                              "愁",   "明月 李白", "無名氏", "月夜",
                              "𠀀月", "+y<z>~w",   "\"月\"", "'; DROP TABLE tsc; --",
                              "OR",   "无此诗句"};
    for (const QString &q : queries) {
        QTest::newRow(qPrintable(q + " groonga")) << q << ConcordanceHits::Groonga;
        QTest::newRow(qPrintable(q + " match")) << q << ConcordanceHits::Match;
    }
}

void TestConcordance::countsAreThoseOfAScan()
{
    QFETCH(QString, query);
    QFETCH(ConcordanceHits::Path, path);
    // The scan and the concordance get the same list of words, so a difference between them comes
    // from the counting and not from how the query was split.
    const QStringList words = PoemSearch::wordsOf(query);
    const Scan expected = scan(words);
    Concordance c(db.connection());
    QVERIFY2(c.start(words, path), qPrintable(c.error()));
    c.wait();
    // Without this check a start that quietly took the other path would still pass, and one of the
    // two would go untested.
    QCOMPARE(c.path(), path);
    // The two totals are independent: a poem found by its title or poet is counted here, but adds
    // no row below.
    QCOMPARE(c.poems(), int(expected.hits.size()));
    QCOMPARE(c.rowCount(), int(expected.rows.size()));
    // By dynasty, then by poet, as the scan counts them.
    QMap<QString, QPair<int, int>> byDynasty, byPoet;
    for (const ConcordanceHits::Hit &h : expected.hits) {
        const Poem &p = poemOf(h.id);
        auto &d = byDynasty[p.dynasty];
        ++d.first;
        d.second += h.occurrences;
        // Keyed by both numbers and not by name: the two poets called 無名氏 are C0003 and E0002, and
        // one key for both would merge their counts.
        auto &poet = byPoet[p.dynastyno + p.poetno];
        ++poet.first;
        poet.second += h.occurrences;
    }
    QMap<QString, QPair<int, int>> dynasties, poets;
    for (const ConcordanceCounts::Row &row : c.counts()) {
        if (row.kind == ConcordanceCounts::Row::Dynasty) {
            // Dynasties without a hit are listed with 0 poems, while the scan's map holds only
            // those it met, so they are left out of the comparison.
            if (row.poems > 0)
                dynasties.insert(row.name, {row.poems, row.occurrences});
            continue;
        }
        QCOMPARE(row.kind, ConcordanceCounts::Row::Poet);
        QCOMPARE(row.poets.size(), 1);
        // A row names its poets by their index in the ranges, not by their number in the
        // catalogue, so the key for the comparison has to be looked up there.
        const PoetRanges::Poet &p = c.ranges().poets().at(row.poets.first());
        poets.insert(p.dynastyno + p.poetno, {row.poems, row.occurrences});
    }
    QCOMPARE(dynasties, byDynasty);
    QCOMPARE(poets, byPoet);
    // Every dynasty has its row, found or not.
    QCOMPARE(std::count_if(c.counts().cbegin(), c.counts().cend(),
                           [](const ConcordanceCounts::Row &r) {
                               return r.kind == ConcordanceCounts::Row::Dynasty;
                           }),
             2);
}

void TestConcordance::rowsAreThoseOfAScan_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<ConcordanceHits::Path>("path");
    // 人人 brings overlapping rows, and 𠀀月 a word of three UTF-16 units for two characters, where a
    // context cut by units could split a pair.
    for (const char *q : {"人人", "月", "愁", "𠀀月"}) {
        QTest::newRow(qPrintable(QString(q) + " groonga"))
            << QString(q) << ConcordanceHits::Groonga;
        QTest::newRow(qPrintable(QString(q) + " match")) << QString(q) << ConcordanceHits::Match;
    }
}

void TestConcordance::rowsAreThoseOfAScan()
{
    QFETCH(QString, query);
    QFETCH(ConcordanceHits::Path, path);
    const QStringList words = PoemSearch::wordsOf(query);
    const Scan expected = scan(words);
    Concordance c(db.connection());
    QVERIFY(c.start(words, path));
    c.wait();
    const QList<KwicRow> rows = c.rows(0, 1000);
    // Compared before the loop: on a difference the test ends here, and expected.rows.at(i) below
    // cannot run past its end.
    QCOMPARE(rows.size(), expected.rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto [id, start] = expected.rows.at(i);
        const Poem &p = poemOf(id);
        // The texts here keep their length when normalized: the stored parts stand at the
        // same places. Up to 12 characters of the line on either side.
        const QString text = p.text;
        // On the first line lastIndexOf gives -1 and the sum is 0. For the second 明月 of poem 1, at
        // 16, the line break is at 12 and the line starts at 13.
        const int lineStart = int(text.lastIndexOf(QLatin1Char('\n'), start) + 1);
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
        if (lineEnd < 0)
            lineEnd = text.size();
        // Turned into code points before it is cut, so that the limit of 12 counts characters and
        // 𠀀 is one, not two.
        const QList<uint> before = text.mid(lineStart, start - lineStart).toUcs4();
        const int end = start + int(words.first().size());
        const QList<uint> after = text.mid(end, lineEnd - end).toUcs4();
        // The 12 characters nearest to the word are its last ones here: with 15 before it the
        // first 3 are skipped, and with fewer than 12 nothing is.
        const QString expectBefore =
            QString::fromUcs4(reinterpret_cast<const char32_t *>(before.constData())
                                  + std::max<qsizetype>(0, before.size() - 12),
                              std::min<qsizetype>(12, before.size()));
        const QString expectAfter =
            QString::fromUcs4(reinterpret_cast<const char32_t *>(after.constData()),
                              std::min<qsizetype>(12, after.size()));
        QCOMPARE(rows.at(i).id, id);
        QCOMPARE(rows.at(i).before, expectBefore);
        // The row shows the word in the script of the stored text, so it is normalized before it
        // is compared with the word asked for.
        QCOMPARE(SearchText::normalize(rows.at(i).word), words.first());
        QCOMPARE(rows.at(i).after, expectAfter);
        QCOMPARE(rows.at(i).poet, p.poet);
        QCOMPARE(rows.at(i).dynasty, p.dynasty);
        QCOMPARE(rows.at(i).title, p.title);
        // idAt() has to number the rows just as rows() lists them.
        QCOMPARE(c.idAt(int(i)), id);
    }
}

void TestConcordance::positions_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("position"); // index into ClausePosition::all()
    QTest::addColumn<QStringList>("expected"); // id:start of each row
    // 愁人愁，愁，一愁到底愁。: 愁 first at 0 and 4; last at 2, 4 and 10; 2nd at 7; 3rd at 2.
    QTest::newRow("anywhere") << "愁" << 0
                              << QStringList{"6:0", "6:2", "6:4", "6:7", "6:10", "7:84"};
    QTest::newRow("first") << "愁" << 1 << QStringList{"6:0", "6:4"};
    QTest::newRow("last") << "愁" << 2 << QStringList{"6:2", "6:4", "6:10"};
    QTest::newRow("1st") << "愁" << 3 << QStringList{"6:0", "6:4"};
    QTest::newRow("2nd") << "愁" << 4 << QStringList{"6:7"};
    QTest::newRow("3rd") << "愁" << 5 << QStringList{"6:2"};
    QTest::newRow("4th") << "愁" << 6 << QStringList{"7:84"};
    QTest::newRow("5th") << "愁" << 7 << QStringList{"6:10"};
    QTest::newRow("6th") << "愁" << 8 << QStringList{};
    QTest::newRow("7th") << "愁" << 9 << QStringList{};
    // 明月 at the end of 床前明月光 is not; of 举头望明月 it is. A note is in no clause.
    QTest::newRow("a word at the end") << "明月" << 2 << QStringList{"1:16", "2:16"};
    QTest::newRow("a word first") << "明月" << 1 << QStringList{"3:19", "5:0"};
    QTest::newRow("a word third") << "明月" << 5 << QStringList{"1:2"};
    // Occurrences inside a note are still rows when no position is asked for. The next case shows
    // that asking for one drops them.
    QTest::newRow("not in a note") << "明日" << 0 << QStringList{"3:24"};
    QTest::newRow("only in clauses") << "明日" << 1 << QStringList{};
}

void TestConcordance::positions()
{
    QFETCH(QString, query);
    QFETCH(int, position);
    QFETCH(QStringList, expected);
    for (const ConcordanceHits::Path path : {ConcordanceHits::Groonga, ConcordanceHits::Match}) {
        Concordance c(db.connection());
        // The order of calls matters: the search is started and waited for, then the position is
        // set, and finish() steps through the work this leaves.
        QVERIFY(c.start(PoemSearch::wordsOf(query), path));
        c.wait();
        c.setPosition(ClausePosition::all().at(position));
        finish(c);
        // Compare by what each row is: its poem and its context.
        QStringList want;
        for (const QString &e : expected) {
            const int id = e.section(QLatin1Char(':'), 0, 0).toInt();
            const int start = e.section(QLatin1Char(':'), 1, 1).toInt();
            // The starts were counted in the normalized text but are used on the stored one, which
            // works because these texts keep their length. Each query here is one word, so its
            // size is the word's.
            const KwicContext::Parts parts =
                KwicContext::around(poemOf(id).text, start, int(query.size()));
            want
                << QStringLiteral("%1 %2[%3]%4").arg(id).arg(parts.before, parts.word, parts.after);
        }
        QStringList rows;
        for (const KwicRow &row : c.rows(0, 100))
            rows << QStringLiteral("%1 %2[%3]%4").arg(row.id).arg(row.before, row.word, row.after);
        QCOMPARE(rows, want);
        // The counts follow: poems with such an occurrence, and those occurrences.
        int occurrences = 0;
        // Only the dynasty rows are summed. The poet rows count the same occurrences again, and
        // with both the total would be doubled.
        QSet<int> ids;
        for (const ConcordanceCounts::Row &row : c.counts())
            if (row.kind == ConcordanceCounts::Row::Dynasty)
                occurrences += row.occurrences;
        for (const QString &e : expected)
            ids << e.section(QLatin1Char(':'), 0, 0).toInt();
        QCOMPARE(occurrences, int(expected.size()));
        int poemsCounted = 0;
        for (const ConcordanceCounts::Row &row : c.counts())
            if (row.kind == ConcordanceCounts::Row::Dynasty)
                poemsCounted += row.poems;
        // With no position, poems found by title or poet alone still count. With one, only the
        // poems that have an occurrence there do, which are the distinct ids of the expected rows.
        QCOMPARE(poemsCounted, position == 0 ? c.poems() : int(ids.size()));
    }
}

void TestConcordance::orders_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("order");
    for (const char *q : {"月", "人人", "愁"})
        for (const KwicOrder::Order o : KwicOrder::all())
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(q, KwicOrder::label(o))))
                << QString(q) << int(o);
}

void TestConcordance::orders()
{
    QFETCH(QString, query);
    QFETCH(int, order);
    const QStringList words = PoemSearch::wordsOf(query);
    const QString w = words.first();
    // The scan's rows with their keys: the normalized line after the word (12 characters),
    // before it read backwards, the poet's normalized name, the dynasty's code.
    struct Expected
    {
        QString row;
        QList<uint> key;
    };
    QList<Expected> expected;
    for (const auto &[id, start] : scan(words).rows) {
        const Poem &p = poemOf(id);
        const QString text = SearchText::normalize(p.text);
        const int lineStart = int(text.lastIndexOf(QLatin1Char('\n'), start) + 1);
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
        if (lineEnd < 0)
            lineEnd = text.size();
        const int end = start + int(w.size());
        QList<uint> key;
        switch (KwicOrder::Order(order)) {
        // The key stays empty, so all the rows are equal and the stable sort leaves them in
        // running order.
        case KwicOrder::Running:
            break;
        case KwicOrder::After:
            key = text.mid(end, lineEnd - end).toUcs4().mid(0, 12);
            break;
        // Read backwards so that the character next to the word decides first: for 月 in 举头望明月 the
        // key is 明望头举.
        case KwicOrder::Before: {
            QList<uint> before = text.mid(lineStart, start - lineStart).toUcs4();
            before = before.mid(std::max<qsizetype>(0, before.size() - 12));
            std::reverse(before.begin(), before.end());
            key = before;
            break;
        }
        case KwicOrder::Poet:
            // Both poets named 無名氏 get the same key, so their rows stay in running order among
            // themselves.
            key = SearchText::normalize(p.poet).toUcs4();
            break;
        case KwicOrder::Dynasty:
            key = p.dynastyno.toUcs4();
            break;
        }
        // The row shows the stored text, while the keys above come from the normalized one: the
        // script a poem is written in must not change its place.
        const KwicContext::Parts parts = KwicContext::around(p.text, start, int(w.size()));
        expected.append(
            {QStringLiteral("%1 %2[%3]%4").arg(id).arg(parts.before, parts.word, parts.after),
             key});
    }
    // Has to be stable: rows with equal keys are expected in running order, and the comparison
    // with the concordance is row by row.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Expected &a, const Expected &b) { return a.key < b.key; });
    QStringList want;
    for (const Expected &e : expected)
        want << e.row;
    for (const ConcordanceHits::Path path : {ConcordanceHits::Groonga, ConcordanceHits::Match}) {
        Concordance c(db.connection());
        QVERIFY(c.start(words, path));
        c.wait();
        c.setOrder(KwicOrder::Order(order));
        finish(c);
        QStringList got;
        for (const KwicRow &row : c.rows(0, 100))
            got << QStringLiteral("%1 %2[%3]%4").arg(row.id).arg(row.before, row.word, row.after);
        QCOMPARE(got, want);
        // A position chosen after the order keeps it.
        c.setPosition(ClausePosition::last());
        finish(c);
        // A position can only take rows away from those of the search.
        QVERIFY(c.rowCount() <= int(want.size()));
    }
}

void TestConcordance::narrowedToAPoet()
{
    Concordance c(db.connection());
    QVERIFY(c.start(PoemSearch::wordsOf(QStringLiteral("月"))));
    c.wait();
    const auto poet =
        std::find_if(c.counts().cbegin(), c.counts().cend(), [](const ConcordanceCounts::Row &r) {
            return r.kind == ConcordanceCounts::Row::Poet && r.name == QStringLiteral("蘇軾");
        });
    QVERIFY(poet != c.counts().cend());
    c.narrow(poet->poets);
    // The new count is read straight after narrow(), with no step in between. Both rows are from
    // poem 5: 明月几时有 and 月有阴晴圆缺.
    QCOMPARE(c.rowCount(), 2);
    QCOMPARE(c.idAt(0), 5);
    const auto dynasty =
        std::find_if(c.counts().cbegin(), c.counts().cend(), [](const ConcordanceCounts::Row &r) {
            return r.name == QStringLiteral("唐");
        });
    // The second choice replaces the first: 唐 gives its full 5 rows (2 in poem 1, 1 in poem 2, 2
    // in poem 3), although 蘇軾 was chosen before. An empty list lifts the choice and brings back
    // all 9.
    c.narrow(dynasty->poets);
    QCOMPARE(c.rowCount(), 5);
    c.narrow({});
    QCOMPARE(c.rowCount(), 9);
}

// Occurrences per 10,000 Han characters of each dynasty's and poet's texts, the
// characters counted into the summaries; without them (an older import) no rate at all.
void TestConcordance::ratePerTenThousand()
{
    {
        Concordance c(db.connection());
        QVERIFY(c.start(PoemSearch::wordsOf(QStringLiteral("明月"))));
        c.wait();
        for (const ConcordanceCounts::Row &row : c.counts())
            QVERIFY(!row.perTenThousand());
    }
    for (const QString &statement : CatalogueSummary::createStatements())
        db.exec(statement);
    QString error;
    QVERIFY2(CatalogueSummary::fill(db.connection(), QString(), QStringLiteral("rate"), &error),
             qPrintable(error));
    // One map holds both kinds of sums, as a dynasty's name and a key such as C0001 cannot be
    // equal. All the poems are added, with or without the word, because the rate is over
    // everything the poet or dynasty has.
    QMap<QString, qint64> han;
    for (const Poem &p : poems()) {
        han[p.dynasty] += PoemText::hanCount(p.text);
        han[p.dynastyno + p.poetno] += PoemText::hanCount(p.text);
    }
    Concordance c(db.connection());
    QVERIFY(c.start(PoemSearch::wordsOf(QStringLiteral("明月"))));
    c.wait();
    int checked = 0;
    for (const ConcordanceCounts::Row &row : c.counts()) {
        qint64 expected = 0;
        if (row.kind == ConcordanceCounts::Row::Dynasty) {
            expected = han.value(row.name);
        } else {
            const PoetRanges::Poet &p = c.ranges().poets().at(row.poets.first());
            expected = han.value(p.dynastyno + p.poetno);
        }
        // A key that is not in the map gives 0, so a wrong lookup fails here, before the division.
        QVERIFY(expected > 0);
        QCOMPARE(row.han, expected);
        QVERIFY(row.perTenThousand());
        // For example, 5 occurrences in 20,000 characters are a rate of 2.5.
        QCOMPARE(*row.perTenThousand(), row.occurrences * 10000.0 / double(expected));
        ++checked;
    }
    // There are two dynasty rows, so more than two means that at least one poet's rate was checked
    // too.
    QVERIFY(checked > 2);
    // The summaries are dropped again, so that the later tests have the database as initTestCase()
    // left it.
    for (const QString &table : CatalogueSummary::tables())
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
}

void TestConcordance::noIndex()
{
    Concordance c(db.connection());
    // An empty list of words is refused at the start, so there is nothing to wait for or to step
    // through.
    QVERIFY(!c.start({}));
}

void TestConcordance::otherNormalizationRefused()
{
    // An index of another fold would count other words than those asked for.
    db.exec(QStringLiteral("UPDATE search_info SET normalization = 't2s+nfkc'"));
    Concordance c(db.connection());
    QVERIFY(!c.start(PoemSearch::wordsOf(QStringLiteral("明月"))));
    QVERIFY2(c.error().contains(QStringLiteral("t2s+nfkc")), qPrintable(c.error()));
    // Put back before the next test, which searches the same index and would be refused as well.
    db.exec(QStringLiteral("UPDATE search_info SET normalization = ?"), {SearchText::version()});
    QVERIFY(c.start(PoemSearch::wordsOf(QStringLiteral("明月"))));
    finish(c);
}

void TestConcordance::longAnswer()
{
    // Groonga's answer of 72 KB comes back whole.
    const Reply<SearchIndex::Info> info = SearchIndex::info(db.connection());
    QVERIFY(info);
    QStringList commands;
    // The parts are numbered from 1, but their answers come back as columns counted from 0, one
    // for each command, in the order of the list.
    for (int part = 1; part <= info->parts; ++part)
        commands << GroongaCommand::select(SearchIndex::partTable(part, info->set),
                                           QStringLiteral("body"), {QStringLiteral("江流")},
                                           QStringLiteral("body"));
    QSqlQuery q = GroongaCommand::run(commands, db.connection());

    QVERIFY2(!q.lastError().isValid(), qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    int found = 0;
    for (int part = 0; part < info->parts; ++part) {
        const auto r = GroongaCommand::result(q.value(part).toString());
        QVERIFY(r);
        for (const QJsonValue &row : r->rows) {
            // The line has 12 characters and is repeated 2,000 times: 24,000 characters, at 3
            // bytes each in UTF-8 the 72,000 bytes of the answer. An answer cut short would fail
            // here or in the parsing.
            QCOMPARE(row.toArray().at(0).toString().size(), 24000);
            ++found;
        }
    }
    // The poem is in one part alone, and the others answer without a row.
    QCOMPARE(found, 1);
    // And its 2,000 occurrences, through both paths.
    for (const ConcordanceHits::Path path : {ConcordanceHits::Groonga, ConcordanceHits::Match}) {
        Concordance c(db.connection());
        QVERIFY(c.start({QStringLiteral("江流")}, path));
        c.wait();
        // One occurrence in each repeat of the line, none across the seam between two.
        QCOMPARE(c.rowCount(), 2000);
    }
}

QTEST_MAIN(TestConcordance)
#include "tst_concordance.moc"
