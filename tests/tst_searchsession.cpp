// The search session on the real server, with no widget: a query's hits in the search's
// order a page at a time, the rest of the first page and the count behind the event loop,
// F3's steps through pages not fetched yet, the poets of a name first, rows gone stale
// after a re-import, and each reason search is not available.

#include "app/connectdatabase.h"
#include "db/CatalogueSummary.h"
#include "db/Sql.h"
#include "import/Importer.h"
#include "reader/ReaderCore.h"
#include "search/GroongaCommand.h"
#include "search/PoemList.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexCheck.h"
#include "search/SearchSession.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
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
    void twoChecksAtOnce();
    void damaged();
    void rebuiltTurnsSearchOn();
    void checkedAgainAfterServerAway();
    void unreadable();

private:
    // The server away and back, as the reader's connection sees it: the connection is
    // killed, and the next statement opens it again.
    void serverAwayAndBack();
    // Searches and waits for the rest of the first page.
    static void search(SearchSession &session, const QString &query);
    static QList<int> ids(const SearchSession &session);
    void rebuild();

    std::unique_ptr<TestDb> db;
    // The reader's connection, which the session uses.
    std::unique_ptr<ReaderCore> core;
};

// How long the index's background check may take at most.
constexpr int checkTime = 60000;

void TestSearchSession::initTestCase()
{
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
    Fixture::poem(*db, 1, "C", "唐", "0005", "王之涣", "0000", "登鹳雀楼",
                  QStringLiteral("白日依山尽，黄河入海流。\n欲穷千里目，更上一层楼。"));
    Fixture::poem(*db, 2, "C", "唐", "0006", "孟浩然", "0000", "春晓",
                  QStringLiteral("春眠不觉晓，处处闻啼鸟。\n夜来风雨声，花落知多少。"));
    // More hits than a page: 王五's, one 风 each.
    for (int n = 1; n <= 130; ++n)
        Fixture::poem(*db, 2 + n, "F", "元", "0009", "王五",
                      QString::number(n).rightJustified(4, QLatin1Char('0')),
                      QStringLiteral("杂诗%1").arg(n), QStringLiteral("又见东风第%1回。").arg(n));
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
    search(session, QStringLiteral("风"));
    QCOMPARE(session.query(), QStringLiteral("风"));
    QCOMPARE(session.words(), QStringList{QStringLiteral("风")});
    QVERIFY(!session.version().isEmpty());
    QCOMPARE(session.entries().size(), SearchSession::pageSize);
    // The line that holds the word, as stored.
    QCOMPARE(session.entries().first().title, QStringLiteral("春晓"));
    QCOMPARE(session.entries().first().line, QStringLiteral("夜来风雨声，花落知多少。"));
    while (session.canFetchMore())
        session.fetchMore();
    QList<int> expected;
    for (int id = 2; id <= 132; ++id)
        expected << id;
    QCOMPARE(ids(session), expected);
    QVERIFY(session.isCounting());
    session.startCounting();
    QTRY_COMPARE(counted, QList<int>{131});
    QCOMPARE(session.count(), std::optional<int>(131));
    QVERIFY(session.failure().isEmpty());
}

void TestSearchSession::poetsFirst()
{
    SearchSession session(true);
    search(session, QStringLiteral("王五"));
    QCOMPARE(session.poets().size(), 1);
    QCOMPARE(session.poets().first().poems, 130);
    QCOMPARE(ids(session).mid(0, 2), (QList<int>{3, 4}));
    // A whole page of poems, the poets above it.
    QCOMPARE(session.entries().size(), SearchSession::pageSize);
}

void TestSearchSession::steps()
{
    SearchSession session(true);
    search(session, QStringLiteral("登鹳雀楼"));
    QCOMPARE(ids(session), QList<int>{1});
    QCOMPARE(session.step(-1), std::nullopt);
    QCOMPARE(session.step(1)->id, 1);
    QCOMPARE(session.step(1), std::nullopt);
    QCOMPARE(session.step(-1), std::nullopt);
    // From the last entry fetched on into the next page.
    search(session, QStringLiteral("风"));
    QCOMPARE(session.entries().size(), SearchSession::pageSize);
    session.setCurrent(session.entries().last().cursor);
    QCOMPARE(session.step(1)->id, 2 + SearchSession::pageSize);
    QVERIFY(session.entries().size() > SearchSession::pageSize);
    QCOMPARE(session.step(-1)->id, 2 + SearchSession::pageSize - 1);
}

void TestSearchSession::staleAfterReimport()
{
    SearchSession session(true);
    search(session, QStringLiteral("春晓"));
    QCOMPARE(ids(session), QList<int>{2});
    QVERIFY(!session.isStale());
    // Another index in place, as a re-import leaves it.
    rebuild();
    QVERIFY(session.isStale());
    search(session, QStringLiteral("春晓"));
    QVERIFY(!session.isStale());
}

// Any ordered list of running numbers, through the same session: one poem twice is two
// places, a number that names no poem is left out.
void TestSearchSession::anyList()
{
    SearchSession session(true);
    session.start(std::make_unique<PoemList>(QList<int>{2, 1, 999, 2}), QStringLiteral("list"));
    QCOMPARE(session.query(), QStringLiteral("list"));
    QCOMPARE(ids(session), (QList<int>{2, 1, 2}));
    QCOMPARE(session.entries().at(1).title, QStringLiteral("登鹳雀楼"));
    QCOMPARE(session.entries().at(1).line, QStringLiteral("白日依山尽，黄河入海流。"));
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
    // The index is compared in the background once it is found usable: on a server busy
    // with the other tests, that takes longer than QTRY's five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!session.indexCheck()->isRunning(), checkTime);
    QCOMPARE(session.availability(), expected);
    if (!undo.isEmpty())
        db->exec(undo);
    if (expected == SearchSession::Availability::OtherNormalization)
        rebuild();
}

// Two sessions checking the index at once: each check on a connection of its own.
void TestSearchSession::twoChecksAtOnce()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("duplicate connection name")));
    SearchSession first(true);
    SearchSession second(true);
    first.checkAvailability();
    second.checkAvailability();
    QVERIFY(first.indexCheck()->isRunning() || second.indexCheck()->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!first.indexCheck()->isRunning(), checkTime);
    QTRY_VERIFY_WITH_TIMEOUT(!second.indexCheck()->isRunning(), checkTime);
    QCOMPARE(first.availability(), SearchSession::Availability::Available);
    QCOMPARE(second.availability(), SearchSession::Availability::Available);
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
    QTRY_COMPARE_WITH_TIMEOUT(session.availability(), SearchSession::Availability::Damaged,
                              checkTime);
    QVERIFY2(session.detail().contains(QStringLiteral("月")), qPrintable(session.detail()));
    // Looked at again: the same index, the same damage, no second check.
    session.checkAvailability();
    QCOMPARE(session.availability(), SearchSession::Availability::Damaged);
    QVERIFY(!session.indexCheck()->isRunning());
    db->exec(change.arg(probes, QStringLiteral("-")));
}

void TestSearchSession::serverAwayAndBack()
{
    QSqlQuery id = Sql::run(QStringLiteral("SELECT CONNECTION_ID()"));
    QVERIFY(id.next());
    const quint64 before = Sql::reconnections();
    QVERIFY(!db->exec(QStringLiteral("KILL CONNECTION ?"), {id.value(0)}).lastError().isValid());
    QTRY_VERIFY(Sql::run(QStringLiteral("SELECT 1")).next());
    QCOMPARE(Sql::reconnections(), before + 1);
}

// 重建搜索索引… that succeeded turns search on at once, though the catalogue's stamp, by
// which the index is known, is the same.
void TestSearchSession::rebuiltTurnsSearchOn()
{
    // Stamped as an import stamps it: the rebuilt index has the same version.
    qputenv("LUMO_TEST_SUMMARIES", "1");
    Fixture::ready(*db);
    qunsetenv("LUMO_TEST_SUMMARIES");
    rebuild();
    const QString version = SearchIndex::info(db->connection())->version;
    const QString probes = SearchIndex::probeTable(SearchIndex::info(db->connection())->set);
    db->exec(QStringLiteral("UPDATE %1 SET hits = hits + 1 WHERE part = 1 AND field = 'all' "
                            "AND probe = '月'")
                 .arg(probes));
    SearchSession session(true);
    session.checkAvailability();
    QTRY_COMPARE_WITH_TIMEOUT(session.availability(), SearchSession::Availability::Damaged,
                              checkTime);
    rebuild();
    QCOMPARE(SearchIndex::info(db->connection())->version, version);
    session.indexRebuilt();
    QCOMPARE(session.availability(), SearchSession::Availability::Available);
    QTRY_VERIFY_WITH_TIMEOUT(!session.indexCheck()->isRunning(), checkTime);
    QCOMPARE(session.availability(), SearchSession::Availability::Available);
    // Unstamped again, as the other tests have it.
    for (const QString &table : CatalogueSummary::tables())
        db->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    rebuild();
}

// A file damaged while the server was away is found by the check run again once it is back;
// Groonga's own select waits for that check, which first finds every engine object there.
void TestSearchSession::checkedAgainAfterServerAway()
{
    SearchSession session(true);
    session.checkAvailability();
    QTRY_VERIFY_WITH_TIMEOUT(!session.indexCheck()->isRunning(), checkTime);
    QCOMPARE(session.availability(), SearchSession::Availability::Available);
    QVERIFY(GroongaCommand::available());

    // A lexicon cut short finds fewer poems than the build's record says.
    const QString probes = SearchIndex::probeTable(SearchIndex::info(db->connection())->set);
    const QString change = QStringLiteral(
        "UPDATE %1 SET hits = hits %2 1 WHERE part = 1 AND field = 'all' AND probe = '月'");
    db->exec(change.arg(probes, QStringLiteral("+")));
    serverAwayAndBack();
    QVERIFY(!GroongaCommand::available());
    search(session, QStringLiteral("月"));
    QTRY_COMPARE_WITH_TIMEOUT(session.availability(), SearchSession::Availability::Damaged,
                              checkTime);
    QVERIFY2(session.detail().contains(QStringLiteral("月")), qPrintable(session.detail()));
    // Every part's objects were found there: Groonga serves again.
    QVERIFY(GroongaCommand::available());
    db->exec(change.arg(probes, QStringLiteral("-")));
    rebuild();
    session.indexRebuilt();
    QTRY_VERIFY_WITH_TIMEOUT(!session.indexCheck()->isRunning(), checkTime);
    QCOMPARE(session.availability(), SearchSession::Availability::Available);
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
    search(session, QStringLiteral("登鹳雀楼"));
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
