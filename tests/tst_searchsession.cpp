// The search session on the real server, with no widget: a query's hits in the search's
// order a page at a time, the rest of the first page and the count behind the event loop,
// F3's steps through pages not fetched yet, the poets of a name first, rows gone stale
// after a re-import, and each reason search is not available.

#include "app/connectdatabase.h"
#include "import/Importer.h"
#include "reader/ReaderCore.h"
#include "search/PoemList.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexCheck.h"
#include "search/SearchSession.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"

#include <QtTest>

#include <memory>

class TestSearchSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pagesAndCount();
    void poetsFirst();
    void steps();
    void staleAfterReimport();
    void anyList();
    void availability_data();
    void availability();
    void damaged();
    void unreadable();

private:
    // Searches and waits for the rest of the first page.
    static void search(SearchSession &session, const QString &query);
    static QList<int> ids(const SearchSession &session);
    void rebuild();

    std::unique_ptr<TestDb> db;
    // The reader's connection, which the session uses.
    std::unique_ptr<ReaderCore> core;
};

void TestSearchSession::initTestCase()
{
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
    Fixture::poem(*db, 1, "C", "唐", "0001", "李白", "0000", "静夜思",
                  QStringLiteral("床前明月光，疑是地上霜。\n举头望明月，低头思故乡。"));
    Fixture::poem(*db, 2, "C", "唐", "0002", "杜甫", "0000", "月夜",
                  QStringLiteral("今夜鄜州月，闺中只独看。"));
    // More hits than a page.
    for (int i = 0; i < 120; ++i)
        Fixture::poem(*db, 3 + i, "E", "宋", "0001", "张三",
                      QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("无题之%1").arg(i),
                      QStringLiteral("明月几时有，第%1首。").arg(i));
    Fixture::ready(*db);
    rebuild();
    core = connectReader();
    QVERIFY(core);
}

void TestSearchSession::rebuild()
{
    Importer importer;
    QVERIFY2(importer.rebuildSearch() == 0, qPrintable(importer.error()));
}

void TestSearchSession::search(SearchSession &session, const QString &query)
{
    QVERIFY(session.search(query));
    while (session.entries().size() + session.poets().size() < SearchSession::pageSize
           && session.canFetchMore())
        QCoreApplication::processEvents();
}

QList<int> TestSearchSession::ids(const SearchSession &session)
{
    QList<int> result;
    for (const SearchSource::Entry &e : session.entries())
        result << e.id;
    return result;
}

void TestSearchSession::pagesAndCount()
{
    SearchSession session(true);
    QVERIFY(!session.search(QStringLiteral("，。")));
    QList<int> counted;
    connect(&session, &SearchSession::counted, this, [&](int n) { counted << n; });
    search(session, QStringLiteral("明月"));
    QCOMPARE(session.query(), QStringLiteral("明月"));
    QCOMPARE(session.words(), QStringList{QStringLiteral("明月")});
    QVERIFY(!session.version().isEmpty());
    QCOMPARE(session.entries().size(), SearchSession::pageSize);
    // The line that holds the word, as stored.
    QCOMPARE(session.entries().first().line, QStringLiteral("床前明月光，疑是地上霜。"));
    QCOMPARE(session.entries().first().title, QStringLiteral("静夜思"));
    while (session.canFetchMore())
        session.fetchMore();
    QList<int> expected{1};
    for (int i = 0; i < 120; ++i)
        expected << 3 + i;
    QCOMPARE(ids(session), expected);
    QVERIFY(session.isCounting());
    session.startCounting();
    QTRY_COMPARE(counted, QList<int>{121});
    QCOMPARE(session.count(), std::optional<int>(121));
    QVERIFY(session.failure().isEmpty());
}

void TestSearchSession::poetsFirst()
{
    SearchSession session(true);
    search(session, QStringLiteral("张三"));
    QCOMPARE(session.poets().size(), 1);
    QCOMPARE(session.poets().first().poems, 120);
    QCOMPARE(ids(session).mid(0, 2), (QList<int>{3, 4}));
    // A whole page of poems, the poets above it.
    QCOMPARE(session.entries().size(), SearchSession::pageSize);
}

void TestSearchSession::steps()
{
    SearchSession session(true);
    search(session, QStringLiteral("夜"));
    QCOMPARE(ids(session), (QList<int>{1, 2}));
    QCOMPARE(session.step(-1), std::nullopt);
    QCOMPARE(session.step(1)->id, 1);
    QCOMPARE(session.step(1)->id, 2);
    QCOMPARE(session.step(1), std::nullopt);
    QCOMPARE(session.step(-1)->id, 1);
    // From the last entry fetched on into the next page.
    search(session, QStringLiteral("明月"));
    QCOMPARE(session.entries().size(), SearchSession::pageSize);
    session.setCurrent(session.entries().last().cursor);
    QCOMPARE(session.step(1)->id, 3 + SearchSession::pageSize - 1);
    QVERIFY(session.entries().size() > SearchSession::pageSize);
}

void TestSearchSession::staleAfterReimport()
{
    SearchSession session(true);
    search(session, QStringLiteral("静夜思"));
    QCOMPARE(ids(session), QList<int>{1});
    QVERIFY(!session.isStale());
    // A re-import meanwhile, after which 静夜思 and 月夜 have each other's running numbers.
    const auto swapIds = [this] {
        for (const char *table : {"tsc", "poem"}) {
            const QString t = QLatin1String(table);
            db->exec(QStringLiteral("UPDATE %1 SET id = 0 WHERE id = 1").arg(t));
            db->exec(QStringLiteral("UPDATE %1 SET id = 1 WHERE id = 2").arg(t));
            db->exec(QStringLiteral("UPDATE %1 SET id = 2 WHERE id = 0").arg(t));
        }
        rebuild();
    };
    swapIds();
    QVERIFY(session.isStale());
    search(session, QStringLiteral("静夜思"));
    QVERIFY(!session.isStale());
    QCOMPARE(ids(session), QList<int>{2});
    swapIds();
}

// Any ordered list of running numbers, through the same session: one poem twice is two
// places, a number that names no poem is left out.
void TestSearchSession::anyList()
{
    SearchSession session(true);
    session.start(std::make_unique<PoemList>(QList<int>{2, 1, 999, 2}), QStringLiteral("list"));
    QCOMPARE(session.query(), QStringLiteral("list"));
    QCOMPARE(ids(session), (QList<int>{2, 1, 2}));
    QCOMPARE(session.entries().at(1).title, QStringLiteral("静夜思"));
    QCOMPARE(session.entries().at(1).line, QStringLiteral("床前明月光，疑是地上霜。"));
    QVERIFY(session.words().isEmpty());
    QVERIFY(!session.canFetchMore());
    QCOMPARE(session.count(), std::optional<int>(4));
    QCOMPARE(session.step(1)->id, 2);
    QCOMPARE(session.step(1)->id, 1);
    QCOMPARE(session.step(1)->id, 2);
    QCOMPARE(session.step(1), std::nullopt);
    // Back from the second 2 to 1, not from the first to nothing.
    QCOMPARE(session.step(-1)->id, 1);
    QVERIFY(session.failure().isEmpty());
}

void TestSearchSession::availability_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<SearchSession::Availability>("expected");
    QTest::addColumn<QString>("reason");
    using A = SearchSession::Availability;
    QTest::newRow("available") << ""
                               << "" << A::Available << "";
    QTest::newRow("no index") << "RENAME TABLE search_info TO search_info_away"
                              << "RENAME TABLE search_info_away TO search_info" << A::NoIndex
                              << "搜索不可用：没有搜索索引";
    QTest::newRow("out of date") << "CREATE TABLE catalogue_info AS SELECT 'another' AS version"
                                 << "DROP TABLE catalogue_info" << A::OutOfDate
                                 << "搜索不可用：搜索索引已过期";
    QTest::newRow("other normalization")
        << "ALTER TABLE search_info DROP COLUMN normalization"
        << "ALTER TABLE search_info ADD COLUMN normalization VARCHAR(200) NOT NULL DEFAULT ''"
        << A::OtherNormalization << "搜索不可用：搜索索引需要重建";
}

void TestSearchSession::availability()
{
    QFETCH(QString, change);
    QFETCH(QString, undo);
    QFETCH(SearchSession::Availability, expected);
    QFETCH(QString, reason);
    if (!change.isEmpty())
        db->exec(change);
    SearchSession session(true);
    QList<SearchSession::Availability> said;
    connect(&session, &SearchSession::availabilityChanged, this,
            [&](SearchSession::Availability a) { said << a; });
    session.checkAvailability();
    QCOMPARE(said, QList<SearchSession::Availability>{expected});
    QCOMPARE(session.availability(), expected);
    QCOMPARE(session.reason(), reason);
    QCOMPARE(session.rebuildHelps(), expected != SearchSession::Availability::Available);
    // The index is compared in the background once it is found usable.
    QTRY_VERIFY(!session.indexCheck()->isRunning());
    QCOMPARE(session.availability(), expected);
    if (!undo.isEmpty())
        db->exec(undo);
    if (expected == SearchSession::Availability::OtherNormalization)
        rebuild();
}

void TestSearchSession::damaged()
{
    // The build's record says one more than the engine finds.
    const QString probes = SearchIndex::probeTable(SearchIndex::info(db->connection())->set);
    const QString change = QStringLiteral(
        "UPDATE %1 SET hits = hits %2 1 WHERE part = 1 AND field = 'all' AND probe = '月'");
    db->exec(change.arg(probes, QStringLiteral("+")));
    SearchSession session(true);
    session.checkAvailability();
    QCOMPARE(session.availability(), SearchSession::Availability::Available);
    QTRY_COMPARE(session.availability(), SearchSession::Availability::Damaged);
    QVERIFY2(session.detail().contains(QStringLiteral("月")), qPrintable(session.detail()));
    // Looked at again: the same index, the same damage, no second check.
    session.checkAvailability();
    QCOMPARE(session.availability(), SearchSession::Availability::Damaged);
    QVERIFY(!session.indexCheck()->isRunning());
    db->exec(change.arg(probes, QStringLiteral("-")));
}

void TestSearchSession::unreadable()
{
    // The head lost: the first rows come from the first part, the rest cannot.
    const QString head = SearchIndex::headTable(SearchIndex::info(db->connection())->set);
    db->exec(QStringLiteral("RENAME TABLE %1 TO search_head_away").arg(head));
    SearchSession session(true);
    QStringList failures;
    connect(&session, &SearchSession::failed, this, [&](const QString &, bool unusable) {
        failures << (unusable ? QStringLiteral("unusable") : QStringLiteral("passing"));
    });
    search(session, QStringLiteral("静夜思"));
    QCOMPARE(ids(session), QList<int>{1});
    QCOMPARE(failures, QStringList{QStringLiteral("unusable")});
    QVERIFY(session.indexUnusable());
    QVERIFY(!session.serverAway());
    QVERIFY(!session.canFetchMore());
    QCOMPARE(session.availability(), SearchSession::Availability::Unreadable);
    QCOMPARE(session.reason(), QStringLiteral("搜索不可用：搜索索引无法读取"));
    db->exec(QStringLiteral("RENAME TABLE search_head_away TO %1").arg(head));
}

QTEST_MAIN(TestSearchSession)
#include "tst_searchsession.moc"
