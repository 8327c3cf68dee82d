// The reader's core on its own, with no widget: what a command reports, the state a found
// poem leaves, and a command put back whole when the server leaves a statement unanswered.
#include "app/connectdatabase.h"
#include "reader/ReaderCore.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString noAnswer = QStringLiteral("数据库没有回应，请稍后再试。");

// The key and texts of the poem on show, in one line.
QString shown(const ReaderCore &core)
{
    const ShownPoem p = core.poem();
    return QStringList{p.key.dynastyNo, p.key.poetNo, p.key.poemNo, p.title,    p.poet,
                       p.dynasty,       p.text,       p.notes,      p.biography}
        .join(QLatin1Char('|'));
}

} // namespace

class TestReaderCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void initializeReports();
    void showFound_data();
    void showFound();
    void foundMarksGoWithTheNextPoem();
    void showFoundRolledBack();

private:
    std::unique_ptr<TestDb> db;
};

void TestReaderCore::initTestCase()
{
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

// 李白 with two poems, 杜甫 with one; the reader opens at 静夜思 (poem 1).
void TestReaderCore::init()
{
    Fixture::reset(*db);
    Fixture::poem(*db, 1, "C", "唐", "0001", "李白", "0000", "静夜思", "床前明月光");
    Fixture::poem(*db, 2, "C", "唐", "0001", "李白", "0001", "早发白帝城", "朝辞白帝彩云间");
    Fixture::poem(*db, 3, "C", "唐", "0002", "杜甫", "0000", "春望", "国破山河在");
    Fixture::biography(*db, "C", "0001", "李白的生平");
    Fixture::historyEntry(*db, "C", "0001", "0000", QDateTime::currentDateTime().addSecs(-60));
    Fixture::ready(*db);
}

void TestReaderCore::initializeReports()
{
    const std::unique_ptr<ReaderCore> core = connectReader();
    QVERIFY(core);
    QSignalSpy counts(core.get(), &ReaderCore::poemCount);
    QSignalSpy index(core.get(), &ReaderCore::poemIndex);
    QSignalSpy answered(core.get(), &ReaderCore::databaseAnswered);
    QSignalSpy errors(core.get(), &ReaderCore::databaseError);
    core->initialize();

    QCOMPARE(counts.last().at(0).toInt(), 3);
    QCOMPARE(index.last().at(0).toInt(), 1);
    // One report of the whole command, not one per statement.
    QCOMPARE(answered.count(), 1);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(shown(*core),
             QStringLiteral("C|0001|0000|静夜思|李白|唐|床前明月光|memo 1|李白的生平"));
    QCOMPARE(core->runningNumber(), 1);
    QCOMPARE(core->firstNumber(), 1);
    QCOMPARE(core->lastNumber(), 3);
    QCOMPARE(core->poets()->count(), 2);
    QCOMPARE(core->poems()->count(), 2);
}

void TestReaderCore::showFound_data()
{
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("marked");

    // A result of the search marks every place; a row of the concordance one place.
    QTest::newRow("search result") << -1 << -1;
    QTest::newRow("concordance row") << 0 << 0;
}

// A found poem is shown as a choice in the lists shows it: the lists follow, its words
// are marked, the history gains an entry, and the command is reported once.
void TestReaderCore::showFound()
{
    QFETCH(int, occurrence);
    QFETCH(int, marked);

    const std::unique_ptr<ReaderCore> core = connectReader();
    QVERIFY(core);
    core->initialize();
    const int entries = db->count(QStringLiteral("history"));
    QSignalSpy marks(core.get(), &ReaderCore::marksChanged);
    QSignalSpy answered(core.get(), &ReaderCore::databaseAnswered);
    core->showFound(3, {QStringLiteral("山河")}, occurrence);

    QCOMPARE(shown(*core), QStringLiteral("C|0002|0000|春望|杜甫|唐|国破山河在|memo 3|"));
    QCOMPARE(core->runningNumber(), 3);
    QCOMPARE(core->poets()->currentText(), QStringLiteral("杜甫"));
    QCOMPARE(core->marks(), QStringList{QStringLiteral("山河")});
    QCOMPARE(core->markedOccurrence(), marked);
    QCOMPARE(marks.last().at(0).toStringList(), QStringList{QStringLiteral("山河")});
    QCOMPARE(db->count(QStringLiteral("history")), entries + 1);
    QCOMPARE(answered.count(), 1);
}

void TestReaderCore::foundMarksGoWithTheNextPoem()
{
    const std::unique_ptr<ReaderCore> core = connectReader();
    QVERIFY(core);
    core->initialize();
    core->showFound(2, {QStringLiteral("白帝")});
    QCOMPARE(core->marks(), QStringList{QStringLiteral("白帝")});
    core->recordNext();
    QCOMPARE(core->runningNumber(), 3);
    QCOMPARE(core->marks(), QStringList());
    QCOMPARE(core->markedOccurrence(), -1);
}

// The poem table locked elsewhere: the found poem's lists and biography are read, its text
// waits past the session's lock wait, and all of it is put back, the marks with it.
void TestReaderCore::showFoundRolledBack()
{
    const std::unique_ptr<ReaderCore> core = connectReader();
    QVERIFY(core);
    core->initialize();
    core->showFound(2, {QStringLiteral("白帝")});
    const QString before = shown(*core);
    const int entries = db->count(QStringLiteral("history"));
    QSignalSpy errors(core.get(), &ReaderCore::databaseError);
    QSignalSpy answered(core.get(), &ReaderCore::databaseAnswered);

    db->exec(QStringLiteral("LOCK TABLES poem WRITE"));
    auto unlock = qScopeGuard([&] { db->exec(QStringLiteral("UNLOCK TABLES")); });
    core->showFound(3, {QStringLiteral("山河")}, 0);
    unlock.dismiss();
    db->exec(QStringLiteral("UNLOCK TABLES"));

    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), noAnswer);
    QCOMPARE(answered.count(), 0);
    QCOMPARE(shown(*core), before);
    QCOMPARE(core->runningNumber(), 2);
    QCOMPARE(core->poets()->currentText(), QStringLiteral("李白"));
    QCOMPARE(core->poems()->currentText(), QStringLiteral("早发白帝城"));
    QCOMPARE(core->marks(), QStringList{QStringLiteral("白帝")});
    QCOMPARE(core->markedOccurrence(), -1);
    QCOMPARE(db->count(QStringLiteral("history")), entries);

    // The next command works as if nothing had happened.
    core->showFound(3, {QStringLiteral("山河")}, 0);
    QCOMPARE(core->runningNumber(), 3);
    QCOMPARE(core->markedOccurrence(), 0);
}

QTEST_GUILESS_MAIN(TestReaderCore)
#include "tst_readercore.moc"
