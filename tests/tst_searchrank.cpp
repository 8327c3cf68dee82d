// The order of a search's hits: the groups by where the words fall, and within a group
// the better-known poem first (text/Prominence, from the memo), ties by running number.
// Read page by page and at once, each order the one written here.

#include "import/Importer.h"
#include "search/PoemSearch.h"
#include "search/SearchIndex.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"

#include <QtTest>

namespace {

struct Poem
{
    int id;
    QString poet;
    QString title;
    QString text;
    QString memo = {};
};

// Three memos of rising prominence: 1, 5 (a school grade and three other tags), 6 (two
// anthologies).
const QString oneTag = QStringLiteral("标签：写景");
const QString school = QStringLiteral("标签：小学古诗、一年级上册、写景、思乡、咏物");
const QString twoAnthologies = QStringLiteral("选本：唐诗三百首、千家诗");

const QList<Poem> &poems()
{
    static const QList<Poem> all{
        // 黄鹤楼: a later poem whose title holds both words, the poem itself.
        {1, QStringLiteral("释某"), QStringLiteral("登黄鹤楼怀崔颢作"),
         QStringLiteral("楼高江阔水悠悠。")},
        {2, QStringLiteral("崔颢"), QStringLiteral("黄鹤楼"),
         QStringLiteral("昔人已乘黄鹤去，此地空余黄鹤楼。"), twoAnthologies},
        {3, QStringLiteral("游某"), QStringLiteral("黄鹤楼"), QStringLiteral("黄鹤楼前江水流。")},
        // A line: titles that quote it before the poem that has it as a clause.
        {4, QStringLiteral("周某"), QStringLiteral("以千山鸟飞绝为韵"),
         QStringLiteral("雪满山中路。")},
        {5, QStringLiteral("柳宗元"), QStringLiteral("江雪"),
         QStringLiteral("千山鸟飞绝，万径人踪灭。"), school},
        // A title many poems share: ties by running number, the known ones first.
        {6, QStringLiteral("温某"), QStringLiteral("春江花月夜"), QStringLiteral("春江潮水。")},
        {7, QStringLiteral("张某"), QStringLiteral("春江花月夜·其二"),
         QStringLiteral("花月相映。")},
        {8, QStringLiteral("张若虚"), QStringLiteral("春江花月夜"),
         QStringLiteral("春江潮水连海平。"), oneTag},
        {9, QStringLiteral("王某"), QStringLiteral("春江花月夜"), QStringLiteral("江流宛转。"),
         oneTag},
        // A poet's name: the poet's poems by prominence, then the title that names him.
        {10, QStringLiteral("孟浩然"), QStringLiteral("宿建德江"), QStringLiteral("移舟泊烟渚。")},
        {11, QStringLiteral("孟浩然"), QStringLiteral("春晓"),
         QStringLiteral("春眠不觉晓，处处闻啼鸟。"), school},
        {12, QStringLiteral("李某"), QStringLiteral("赠孟浩然"), QStringLiteral("吾爱孟夫子。")},
        // The poet's name alone holds the word.
        {13, QStringLiteral("江某"), QStringLiteral("无题"), QStringLiteral("一叶落。")},
    };
    return all;
}

} // namespace

class TestSearchRank : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void order_data();
    void order();
    void groups_data();
    void groups();

private:
    QList<int> search(const QString &query, int page);

    TestDb db;
};

void TestSearchRank::initTestCase()
{
    QVERIFY(db.isOpen());
    for (const Poem &p : poems())
        Fixture::poem(db, p.id, QStringLiteral("C"), QStringLiteral("唐"),
                      QStringLiteral("%1").arg(p.id, 4, 10, QLatin1Char('0')), p.poet,
                      QStringLiteral("0000"), p.title, p.text,
                      p.memo.isNull() ? QString(QLatin1String("")) : p.memo);
    Importer importer;
    QVERIFY2(importer.rebuildSearch() == 0, qPrintable(importer.error()));
    // The poems of a prominence above 0 in the known table, in its order.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT id, prominence FROM %1 ORDER BY pos")
                    .arg(SearchIndex::knownTable(SearchIndex::info(db.connection())->set)));
    QStringList known;
    while (q.next())
        known << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
    QCOMPARE(known, (QStringList{"2:6", "5:5", "11:5", "8:1", "9:1"}));
}

QList<int> TestSearchRank::search(const QString &query, int page)
{
    PoemSearch s(db.connection());
    QList<int> ids;
    if (!s.start(PoemSearch::wordsOf(query)))
        return ids;
    while (!s.atEnd() && s.error().isEmpty())
        for (const PoemSearch::Hit &h : s.next(page))
            ids << h.id;
    return ids;
}

void TestSearchRank::order_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("ids");
    // The title and the poet's name together, before the title that holds both.
    QTest::newRow("黄鹤楼 崔颢") << "黄鹤楼 崔颢" << QList<int>{2, 1};
    // The titles equal to it, the known one first, the others by running number.
    QTest::newRow("黄鹤楼") << "黄鹤楼" << QList<int>{2, 3, 1};
    // The line before the title that quotes it.
    QTest::newRow("千山鸟飞绝") << "千山鸟飞绝" << QList<int>{5, 4};
    // Equal titles, punctuation aside: two of one prominence by running number, then the
    // others by running number; the title that holds more comes after.
    QTest::newRow("春江花月夜") << "春江花月夜" << QList<int>{8, 9, 6, 7};
    QTest::newRow("separators aside") << "春江花月夜 其二" << QList<int>{7};
    // A poet's name: his poems, the better known first; then the title naming him.
    QTest::newRow("孟浩然") << "孟浩然" << QList<int>{11, 10, 12};
    QTest::newRow("春晓") << "春晓" << QList<int>{11};
    // The titles by prominence, then by running number; the poet's name; the rest.
    QTest::newRow("江") << "江" << QList<int>{5, 8, 9, 6, 7, 10, 13, 1, 3};
}

void TestSearchRank::order()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, ids);
    for (int page : {1, 2, 50})
        QCOMPARE(search(query, page), ids);
}

void TestSearchRank::groups_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<PoemSearch::Group>>("groups");
    QTest::newRow("title and poet")
        << "黄鹤楼 崔颢" << QList<PoemSearch::Group>{PoemSearch::TitleAndPoet, PoemSearch::InTitle};
    QTest::newRow("title equals") << "黄鹤楼"
                                  << QList<PoemSearch::Group>{PoemSearch::TitleEquals,
                                                              PoemSearch::TitleEquals,
                                                              PoemSearch::InTitle};
    QTest::newRow("line") << "千山鸟飞绝"
                          << QList<PoemSearch::Group>{PoemSearch::LineEquals, PoemSearch::InTitle};
    QTest::newRow("poet") << "孟浩然"
                          << QList<PoemSearch::Group>{PoemSearch::OfPoet, PoemSearch::OfPoet,
                                                      PoemSearch::InTitle};
    QTest::newRow("title, poet's name, rest")
        << "江" << QList<PoemSearch::Group>{PoemSearch::InTitle,  PoemSearch::InTitle,
                                            PoemSearch::InTitle,  PoemSearch::InTitle,
                                            PoemSearch::InTitle,  PoemSearch::InTitle,
                                            PoemSearch::InPoet,   PoemSearch::Elsewhere,
                                            PoemSearch::Elsewhere};
}

void TestSearchRank::groups()
{
    QFETCH(QString, query);
    QFETCH(QList<PoemSearch::Group>, groups);
    PoemSearch s(db.connection());
    QVERIFY(s.start(PoemSearch::wordsOf(query)));
    QList<PoemSearch::Group> found;
    while (!s.atEnd() && s.error().isEmpty())
        for (const PoemSearch::Hit &h : s.next(50))
            found << h.group;
    QCOMPARE(found, groups);
}

QTEST_GUILESS_MAIN(TestSearchRank)
#include "tst_searchrank.moc"
