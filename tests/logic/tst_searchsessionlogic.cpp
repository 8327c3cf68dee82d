// The search session over a list of its own, with no server: pages as the view asks, the
// rest of the first page behind the painting, the count a step at a time, stepping by the
// order's cursors (one poem listed twice is two places), staleness and failures as the
// source reports them, and search unavailable without a connection.

#include "search/SearchSession.h"
#include "search/SearchSource.h"

#include <QtTest>

#include <memory>

namespace {

// Running numbers in a given order; the cursor is the place in the list.
class ListSource : public SearchSource
{
public:
    explicit ListSource(QList<int> order) : ids(std::move(order)) { }

    bool start() override { return true; }
    QList<Entry> next(int count, bool quick) override
    {
        ++calls;
        QList<Entry> page;
        if (quick && quickPage >= 0)
            count = std::min(count, quickPage);
        while (page.size() < count && at < ids.size()) {
            if (failAt >= 0 && at >= failAt) {
                failure = QStringLiteral("gone");
                break;
            }
            Entry e;
            e.id = ids.at(at);
            e.cursor = QByteArray::number(at);
            e.title = QStringLiteral("title %1").arg(e.id);
            page << e;
            ++at;
        }
        return page;
    }
    bool atEnd() const override { return at >= ids.size(); }
    bool countStep() override { return ++counted >= 3; }
    std::optional<int> count() const override
    {
        return counted >= 3 ? std::optional<int>(int(ids.size())) : std::nullopt;
    }
    bool isStale() const override { return stale; }
    QString error() const override { return failure; }
    bool serverAway() const override { return !failure.isEmpty(); }

    QList<int> ids;
    qsizetype at = 0;
    int counted = 0;
    int calls = 0;
    // Fewer on a quick page, as a search's first part gives; -1 as many as asked.
    int quickPage = -1;
    // Fails once it gets there; -1 never.
    qsizetype failAt = -1;
    bool stale = false;
    QString failure;
};

QList<int> range(int first, int count)
{
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids << first + i;
    return ids;
}

QList<int> idsOf(const QList<SearchSource::Entry> &entries)
{
    QList<int> ids;
    for (const SearchSource::Entry &e : entries)
        ids << e.id;
    return ids;
}

} // namespace

class TestSearchSessionLogic : public QObject
{
    Q_OBJECT

private slots:
    void pages();
    void firstPageFilledBehindThePaint();
    void countsInSteps();
    void stepsByCursor_data();
    void stepsByCursor();
    void stepFetchesMore();
    void newStartForgets();
    void staleAndFailed();
    void unavailableWithoutConnection();
};

void TestSearchSessionLogic::pages()
{
    SearchSession session(false);
    QStringList log;
    connect(&session, &SearchSession::started, this, [&] { log << QStringLiteral("started"); });
    connect(&session, &SearchSession::entriesAdded, this, [&](int first, int count) {
        log << QStringLiteral("added %1+%2").arg(first).arg(count);
    });
    session.start(std::make_unique<ListSource>(range(1, 120)), QStringLiteral("list"));
    QCOMPARE(session.query(), QStringLiteral("list"));
    QCOMPARE(session.entries().size(), SearchSession::pageSize);
    QVERIFY(session.canFetchMore());
    session.fetchMore();
    session.fetchMore();
    QVERIFY(!session.canFetchMore());
    QCOMPARE(idsOf(session.entries()), range(1, 120));
    QCOMPARE(log, (QStringList{"started", "added 0+50", "added 50+50", "added 100+20"}));
}

void TestSearchSessionLogic::firstPageFilledBehindThePaint()
{
    SearchSession session(false);
    auto source = std::make_unique<ListSource>(range(1, 120));
    source->quickPage = 10;
    session.start(std::move(source), QString());
    QCOMPARE(session.entries().size(), 10);
    QCoreApplication::processEvents();
    QCOMPARE(session.entries().size(), SearchSession::pageSize);
}

void TestSearchSessionLogic::countsInSteps()
{
    SearchSession session(false);
    QList<int> counted;
    connect(&session, &SearchSession::counted, this, [&](int n) { counted << n; });
    session.start(std::make_unique<ListSource>(range(1, 70)), QString());
    QVERIFY(session.isCounting());
    QCOMPARE(session.count(), std::nullopt);
    // Nothing is counted before the view asks.
    QCoreApplication::processEvents();
    QVERIFY(counted.isEmpty());
    session.startCounting();
    QTRY_COMPARE(counted, QList<int>{70});
    QVERIFY(!session.isCounting());
    QCOMPARE(session.count(), std::optional<int>(70));
}

void TestSearchSessionLogic::stepsByCursor_data()
{
    QTest::addColumn<QList<int>>("directions");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QByteArray>("last");
    // 7 stands twice: its second place steps on to 9, back to 3 from its first.
    QTest::newRow("through and past the end")
        << QList<int>{1, 1, 1, 1, 1} << QList<int>{7, 3, 7, 9, 0} << QByteArray("3");
    QTest::newRow("back from the second 7")
        << QList<int>{1, 1, 1, -1, -1} << QList<int>{7, 3, 7, 3, 7} << QByteArray("0");
    QTest::newRow("nothing before the start")
        << QList<int>{-1, 1, -1} << QList<int>{0, 7, 0} << QByteArray("0");
}

void TestSearchSessionLogic::stepsByCursor()
{
    QFETCH(QList<int>, directions);
    QFETCH(QList<int>, ids);
    QFETCH(QByteArray, last);
    SearchSession session(false);
    session.start(std::make_unique<ListSource>(QList<int>{7, 3, 7, 9}), QString());
    QList<int> stepped;
    for (int direction : directions) {
        const std::optional<SearchSource::Entry> entry = session.step(direction);
        stepped << (entry ? entry->id : 0);
    }
    QCOMPARE(stepped, ids);
    // At an end the current entry stays where it was.
    QCOMPARE(session.currentCursor(), last);
}

void TestSearchSessionLogic::stepFetchesMore()
{
    SearchSession session(false);
    session.start(std::make_unique<ListSource>(range(1, 120)), QString());
    QCOMPARE(session.entries().size(), 50);
    session.setCurrent(session.entries().last().cursor);
    QCOMPARE(session.step(1)->id, 51);
    QCOMPARE(session.entries().size(), 100);
    QCOMPARE(session.indexOf(session.currentCursor()), 50);
    // A cursor the order never gave: the first entry.
    session.setCurrent("elsewhere");
    QCOMPARE(session.step(1)->id, 1);
}

void TestSearchSessionLogic::newStartForgets()
{
    SearchSession session(false);
    QList<int> counted;
    connect(&session, &SearchSession::counted, this, [&](int n) { counted << n; });
    session.start(std::make_unique<ListSource>(range(1, 70)), QStringLiteral("one"));
    session.startCounting();
    session.step(1);
    session.start(std::make_unique<ListSource>(range(200, 3)), QStringLiteral("two"));
    QCOMPARE(idsOf(session.entries()), range(200, 3));
    QVERIFY(session.currentCursor().isEmpty());
    // The first search's queued count step does nothing; the second counts once asked.
    QCoreApplication::processEvents();
    QVERIFY(counted.isEmpty());
    session.startCounting();
    QTRY_COMPARE(counted, QList<int>{3});
}

void TestSearchSessionLogic::staleAndFailed()
{
    SearchSession session(false);
    QStringList failures;
    connect(&session, &SearchSession::failed, this, [&](const QString &reason, bool unusable) {
        failures << reason + (unusable ? QStringLiteral(" unusable") : QString());
    });
    auto owned = std::make_unique<ListSource>(range(1, 120));
    ListSource *source = owned.get();
    source->failAt = 60;
    session.start(std::move(owned), QString());
    QVERIFY(!session.isStale());
    source->stale = true;
    QVERIFY(session.isStale());
    QVERIFY(failures.isEmpty());
    session.fetchMore();
    // The rows before the failure stay; no more are asked for.
    QCOMPARE(session.entries().size(), 60);
    QCOMPARE(failures, QStringList{QStringLiteral("数据库没有回应（gone）")});
    QCOMPARE(session.failure(), QStringLiteral("数据库没有回应（gone）"));
    QVERIFY(!session.canFetchMore());
    const int calls = source->calls;
    session.fetchMore();
    QCOMPARE(source->calls, calls);
    // A passing failure leaves search available.
    QCOMPARE(session.availability(), SearchSession::Availability::Available);
}

void TestSearchSessionLogic::unavailableWithoutConnection()
{
    SearchSession session(false);
    QList<SearchSession::Availability> said;
    connect(&session, &SearchSession::availabilityChanged, this,
            [&](SearchSession::Availability a) { said << a; });
    session.checkAvailability();
    QCOMPARE(said, QList<SearchSession::Availability>{SearchSession::Availability::NotConnected});
    QCOMPARE(session.reason(), QStringLiteral("搜索不可用：没有连接到数据库"));
    QCOMPARE(session.detail(), QStringLiteral("没有连接到 Lumo 的数据库，无法搜索。"));
    QVERIFY(!session.rebuildHelps());
}

QTEST_MAIN(TestSearchSessionLogic)
#include "tst_searchsessionlogic.moc"
