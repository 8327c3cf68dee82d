// The reading history: what is recorded, where the reader reopens, walking it.
#include "app/connectdatabase.h"
#include "browser/LumoWidget.h"
#include "db/Schema.h"
#include "reader/ReaderCore.h"
#include "tests/Fixture.h"
#include "tests/SignalLog.h"
#include "tests/TestDb.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// An entry of the fixture history: the poem's id and the age of the pick in seconds.
using Entries = QList<QPair<int, int>>;

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void start_data();
    void start();
    void walk_data();
    void walk();
    void picksWithinOneSecond();
    void pickingTheNewestAddsNothing();
    void walkingBackKeepsLaterEntries();
    void clearHistory();
    void clearUndone();
    void historyList();
    void reopensAtTheLastPoem();
    void timeIsTheServers();
    void oldTableMovesToItsReader();

private:
    void fill();
    void addEntries(const Entries &entries);
    QStringList keys();
    QString states(const SignalLog &log);

    std::unique_ptr<TestDb> db;
    const QDateTime now = QDateTime::currentDateTime().addSecs(-3600);
};

namespace {

// Poems 1 to 4 by 李白, 5 by 杜甫, 6 by a poet whose code holds a quote.
const struct
{
    const char *dynastyNo, *poetNo, *poemNo, *caption;
} poems[] = {{"A", "0001", "0000", "静夜思"},     {"A", "0001", "0001", "将进酒"},
             {"A", "0001", "0002", "望庐山瀑布"}, {"A", "0001", "0003", "赠汪伦"},
             {"A", "0002", "0000", "春望"},       {"D", "0'1", "0000", "It's"}};

QString keyOf(int id)
{
    const auto &p = poems[id - 1];
    return QStringLiteral("%1/%2/%3").arg(p.dynastyNo, p.poetNo, p.poemNo);
}

} // namespace

void TestHistory::initTestCase()
{
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

void TestHistory::init()
{
    Fixture::reset(*db);
    fill();
    Fixture::ready(*db);
}

void TestHistory::fill()
{
    int id = 0;
    for (const auto &p : poems) {
        ++id;
        const QString poet = QString::fromLatin1(p.poetNo) == "0001" ? "李白"
            : QString::fromLatin1(p.poetNo) == "0002"                ? "杜甫"
                                                                     : "唐寅";
        Fixture::poem(*db, id, p.dynastyNo, *p.dynastyNo == 'A' ? "唐" : "明", p.poetNo, poet,
                      p.poemNo, p.caption);
    }
}

void TestHistory::addEntries(const Entries &entries)
{
    for (const auto &[id, age] : entries) {
        const auto &p = poems[id - 1];
        Fixture::historyEntry(*db, p.dynastyNo, p.poetNo, p.poemNo, now.addSecs(-age));
    }
}

// The history's keys in id order.
QStringList TestHistory::keys()
{
    QStringList found;
    QSqlQuery q =
        db->exec(QStringLiteral("SELECT dynastyno, poetno, poemno FROM history ORDER BY id"));
    while (q.next()) {
        found << QStringLiteral("%1/%2/%3")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    }
    return found;
}

// The last enabled states of the two history actions, as "prev next".
QString TestHistory::states(const SignalLog &log)
{
    return log.last("historyPrevEnabled") + " " + log.last("historyNextEnabled");
}

void TestHistory::start_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("states");

    QTest::newRow("empty history: the first poem of the tradition") << Entries() << "静夜思"
                                                                    << "0 0";
    QTest::newRow("one entry") << Entries{{3, 60}} << "望庐山瀑布"
                               << "0 0";
    QTest::newRow("three entries") << Entries{{2, 300}, {3, 200}, {4, 100}} << "赠汪伦"
                                   << "1 0";
    // The look-up by time stamp would find the first of the three.
    QTest::newRow("three entries in one second") << Entries{{2, 0}, {3, 0}, {4, 0}} << "赠汪伦"
                                                 << "1 0";
    // Start-up goes by time stamp, walking by id.
    QTest::newRow("newest by time stamp, not by id") << Entries{{4, 100}, {2, 300}} << "赠汪伦"
                                                     << "0 1";
}

void TestHistory::start()
{
    QFETCH(Entries, entries);
    QFETCH(QString, caption);
    QFETCH(QString, states);

    addEntries(entries);
    LumoWidget w(connectReader());
    SignalLog log(&w);
    w.initialize();
    QCOMPARE(Fixture::box(w, "caption")->currentText(), caption);
    QCOMPARE(this->states(log), states);
    QCOMPARE(log.of("historyPrevEnabled").size(), 1);
    QCOMPARE(db->count("history"), entries.size());
}

void TestHistory::walk_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addRow("distinct seconds") << Entries{{2, 300}, {5, 200}, {4, 100}};
    QTest::addRow("one second") << Entries{{2, 0}, {5, 0}, {4, 0}};
}

void TestHistory::walk()
{
    QFETCH(Entries, entries);
    addEntries(entries);
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);

    // Back to the oldest, one step past it, and forward to the newest, one step past it.
    const QStringList steps{"prev", "prev", "prev", "next", "next", "next"};
    const QStringList captions{"春望", "将进酒", "将进酒", "春望", "赠汪伦", "赠汪伦"};
    const QStringList wanted{"1 1", "0 1", "", "1 1", "1 0", ""};
    for (int i = 0; i < steps.size(); ++i) {
        log.clear();
        if (steps[i] == "prev")
            w.historyPrev();
        else
            w.historyNext();
        QCOMPARE(Fixture::box(w, "caption")->currentText(), captions[i]);
        if (wanted[i].isEmpty()) {
            QCOMPARE(log.entries, QStringList()); // nothing further on that side
            continue;
        }
        QCOMPARE(states(log), wanted[i]);
        // Walking shows the poem without recording it; the record commands follow the poem
        // on show (ids 2, 4 and 5 of 1 to 6: every step possible).
        QCOMPARE(log.of("poemCount").size(), 1);
        QCOMPARE(log.of("recordFirstEnabled"), QStringList{"recordFirstEnabled(1)"});
        QCOMPARE(log.of("recordNextEnabled"), QStringList{"recordNextEnabled(1)"});
    }
    QCOMPARE(db->count("history"), 3);
}

void TestHistory::picksWithinOneSecond()
{
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);
    // The arrow keys in the poem list pick several poems a second.
    Fixture::choose(w, "caption", 1);
    QCOMPARE(states(log), "0 0");
    Fixture::choose(w, "caption", 2);
    QCOMPARE(states(log), "1 0");
    Fixture::choose(w, "caption", 3);
    QCOMPARE(states(log), "1 0");
    QCOMPARE(keys(), (QStringList{keyOf(2), keyOf(3), keyOf(4)}));

    w.historyPrev();
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 3");
    QCOMPARE(states(log), "1 1");
    w.historyPrev();
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 2");
    QCOMPARE(states(log), "0 1");
    w.historyNext();
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 3");
    QCOMPARE(states(log), "1 1");
}

void TestHistory::pickingTheNewestAddsNothing()
{
    addEntries({{1, 200}, {3, 100}});
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);
    Fixture::choose(w, "caption", 2);
    QCOMPARE(log.entries,
             (QStringList{"historyPrevEnabled(1)", "historyNextEnabled(0)", "poemIndex(3)",
                          "recordFirstEnabled(1)", "recordPrevEnabled(1)", "recordLastEnabled(1)",
                          "recordNextEnabled(1)"}));
    QCOMPARE(keys(), (QStringList{keyOf(1), keyOf(3)}));
}

void TestHistory::walkingBackKeepsLaterEntries()
{
    addEntries({{1, 300}, {2, 200}, {3, 100}});
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);
    w.historyPrev();
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 2");

    // The newest entry's poem: nothing is added, and the position stays where it was.
    log.clear();
    Fixture::choose(w, "caption", 2);
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 3");
    QCOMPARE(states(log), "1 1");
    QCOMPARE(db->count("history"), 3);

    // Another poem is appended behind all of them.
    Fixture::choose(w, "caption", 3);
    QCOMPARE(states(log), "1 0");
    QCOMPARE(keys(), (QStringList{keyOf(1), keyOf(2), keyOf(3), keyOf(4)}));
    w.historyPrev();
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 3");
}

void TestHistory::clearHistory()
{
    addEntries({{1, 200}, {2, 100}});
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);
    w.clearHistory();
    QCOMPARE(log.take(), (QStringList{"historyPrevEnabled(0)", "historyNextEnabled(0)"}));
    QCOMPARE(db->count("history"), 0);
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 2");
    w.historyPrev();
    w.historyNext();
    QCOMPARE(log.entries, QStringList());

    Fixture::choose(w, "caption", 2);
    QCOMPARE(states(log), "0 0");
    QCOMPARE(keys(), QStringList{keyOf(3)});
}

// Every entry as it was (ids, times, order), and the place in the history.
void TestHistory::clearUndone()
{
    addEntries({{1, 300}, {2, 200}, {3, 100}});
    const auto rows = [this] {
        QStringList found;
        QSqlQuery q = db->exec(QStringLiteral(
            "SELECT id, dynastyno, poetno, poemno, history FROM history ORDER BY id"));
        while (q.next())
            found << QStringList{q.value(0).toString(), q.value(1).toString(),
                                 q.value(2).toString(), q.value(3).toString(),
                                 q.value(4).toDateTime().toString(Qt::ISODate)}
                         .join(' ');
        return found;
    };
    const QStringList before = rows();
    LumoWidget w(connectReader());
    w.initialize();
    w.historyPrev();
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 2");
    QSignalSpy cleared(w.reader(), &ReaderCore::historyCleared);
    SignalLog log(&w);
    w.clearHistory();
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(db->count("history"), 0);
    QCOMPARE(states(log), "0 0");
    w.reader()->undoClearHistory();
    QCOMPARE(rows(), before);
    // Back at the entry it was at, with the history on both sides.
    QCOMPARE(states(log), "1 1");
    w.historyPrev();
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 1");
    w.reader()->undoClearHistory();
    QCOMPARE(rows(), before);

    // Cleared again and a poem read since: that one stays the newest.
    w.clearHistory();
    Fixture::choose(w, "caption", 3);
    w.reader()->undoClearHistory();
    QCOMPARE(keys(), (QStringList{keyOf(1), keyOf(2), keyOf(3), keyOf(4)}));
    QCOMPARE(states(log), "1 0");
}

// The history as a list, newest first; an entry opened as history navigation opens one.
void TestHistory::historyList()
{
    addEntries({{1, 300}, {5, 200}, {3, 100}});
    db->exec(QStringLiteral("INSERT INTO history (dynastyno, poetno, poemno, history) "
                            "VALUES ('Q', '0001', '0001', ?)"),
             {now.addSecs(-400)});
    LumoWidget w(connectReader());
    w.initialize();
    const QList<HistoryStore::Listed> list = w.reader()->historyList();
    QStringList got;
    for (const HistoryStore::Listed &e : list)
        got << e.caption + "/" + e.poet + "/" + e.entry.time.toString(Qt::ISODate);
    const auto at = [this](int age) { return now.addSecs(-age).toString(Qt::ISODate); };
    QCOMPARE(got,
             (QStringList{"望庐山瀑布/李白/" + at(100), "春望/杜甫/" + at(200),
                          "静夜思/李白/" + at(300), "//" + at(400)}));
    SignalLog log(&w);
    w.reader()->showHistoryEntry(list.at(1).entry.id);
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 5");
    QCOMPARE(states(log), "1 1");
    // No entry of its own, as history navigation adds none.
    QCOMPARE(db->count("history"), 4);
}

void TestHistory::reopensAtTheLastPoem()
{
    {
        LumoWidget w(connectReader());
        w.initialize();
        Fixture::choose(w, "caption", 2);
        // To the poet whose code holds a quote, and read his poem.
        Fixture::choose(w, "dynasty", 1);
        Fixture::choose(w, "caption", 0);
        QCOMPARE(Fixture::pane(w, "Poem"), "poem 6");
    }
    QCOMPARE(keys(), (QStringList{keyOf(3), keyOf(6)}));

    LumoWidget again(connectReader());
    SignalLog log(&again);
    again.initialize();
    QCOMPARE(Fixture::box(again, "poet")->currentText(), "唐寅");
    QCOMPARE(Fixture::box(again, "caption")->currentText(), "It's");
    QCOMPARE(Fixture::pane(again, "Poem"), "poem 6");
    QCOMPARE(states(log), "1 0");
    QCOMPARE(db->count("history"), 2);
}

// A pick is stamped by the server's clock, read back with the entry.
void TestHistory::timeIsTheServers()
{
    LumoWidget w(connectReader());
    w.initialize();
    Fixture::choose(w, "caption", 2);
    QSqlQuery q = db->exec(QStringLiteral(
        "SELECT TIMESTAMPDIFF(SECOND, history, NOW()) FROM history ORDER BY id DESC LIMIT 1"));
    QVERIFY(q.next());
    QVERIFY(q.value(0).toInt() >= 0 && q.value(0).toInt() < 60);
    QSqlQuery column = db->exec(
        QStringLiteral(
            "SELECT column_default FROM information_schema.columns WHERE table_schema = '%1' AND "
            "table_name = 'history' AND column_name = 'history'")
            .arg(db->memory()));
    QVERIFY(column.next());
    QCOMPARE(column.value(0).toString().toLower(), QStringLiteral("current_timestamp()"));
}

// A database from before readers were told apart: its history table's rows become the
// instance's one reader's, with their ids and times, once; the reader walks them as before.
void TestHistory::oldTableMovesToItsReader()
{
    db->exec(QStringLiteral("DROP VIEW history"));
    db->exec(QStringLiteral(
        "CREATE TABLE history (id INT NOT NULL AUTO_INCREMENT, dynastyno VARCHAR(16) NOT NULL, "
        "poetno VARCHAR(16) NOT NULL, poemno VARCHAR(16) NOT NULL, history DATETIME NOT NULL, "
        "PRIMARY KEY (id), KEY history_time (history)) "
        "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin"));
    const QDateTime first(QDate(2025, 3, 1), QTime(9, 0, 0));
    for (int id : {7, 9, 12})
        db->exec(QStringLiteral("INSERT INTO history (id, dynastyno, poetno, poemno, history) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {id, poems[id % 6].dynastyNo, poems[id % 6].poetNo, poems[id % 6].poemNo,
                  first.addSecs(id)});
    QVERIFY(Schema::create(db->connection()));
    QSqlQuery kind = db->exec(QStringLiteral(
        "SELECT table_type FROM information_schema.tables WHERE table_schema = DATABASE() "
        "AND table_name = 'history'"));
    QVERIFY(kind.next());
    QCOMPARE(kind.value(0).toString(), QStringLiteral("VIEW"));
    const QString moved =
        QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT(reader, ':', id, ':', poemno, ':', history) ORDER BY id) "
            "FROM `%1`.history")
            .arg(db->memory());
    QSqlQuery rows = db->exec(moved);
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toString(),
             QStringLiteral("lumo:7:0001:2025-03-01 09:00:07,lumo:9:0003:2025-03-01 09:00:09,"
                            "lumo:12:0000:2025-03-01 09:00:12"));
    // A second run moves nothing again.
    QVERIFY(Schema::create(db->connection()));
    QCOMPARE(db->count("history"), 3);
    // The reader reopens at the newest and walks back through the moved entries.
    LumoWidget w(connectReader());
    SignalLog log(&w);
    w.initialize();
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 1");
    QCOMPARE(states(log), "1 0");
    // A new pick comes after them.
    Fixture::choose(w, "caption", 3);
    QSqlQuery newest = db->exec(QStringLiteral("SELECT MAX(id) FROM history"));
    QVERIFY(newest.next());
    QVERIFY(newest.value(0).toInt() > 12);
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
