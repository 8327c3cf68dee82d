// Record navigation: stepping through the collection by running number.
#include "app/connectdatabase.h"
#include "browser/LumoWidget.h"
#include "tests/Fixture.h"
#include "tests/ModalAnswer.h"
#include "tests/SignalLog.h"
#include "tests/TestDb.h"

#include <QComboBox>
#include <QInputDialog>
#include <QtTest>

#include <memory>

using Ids = QList<int>;

// Runs the record commands of a LumoWidget against small collections with gaps in their numbers
// and compares the signals it emits with exact expected lists. A test first writes rows with
// fill(), picks the opening poem with startAt() and calls Fixture::ready(); only then is the
// widget created and initialised, since it opens at the newest history entry. A SignalLog attached
// before initialize() records the reports made on opening, one attached after it just those of the
// command under test. The random tests leave the widget to draws(), which builds a new one per
// run.
class TestRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enabledStates_data();
    void enabledStates();
    void command_data();
    void command();
    void numberDialog_data();
    void numberDialog();
    void statesFollowEveryPoem_data();
    void statesFollowEveryPoem();
    void randomReproducible();
    void randomSeededPerRun();
    void randomOnEmptyPoemTable();

private:
    // Poems with these ids (poet 0001 below 20, 0002 from 20 on), catalogue rows without
    // a text, and texts without a catalogue row.
    void fill(const Ids &ids, const Ids &listedOnly = {}, const Ids &textOnly = {});
    // Starts the reader at the catalogue row with this id (as the newest history entry).
    void startAt(int id);
    QList<int> draws(int count);

    std::unique_ptr<TestDb> db;
};

namespace {

// The split at 20 must agree with the poet names in fill(), which tests the same bound. It also
// decides the poet counts expected in the data rows.
QString poetOf(int id)
{
    return id < 20 ? QStringLiteral("0001") : QStringLiteral("0002");
}

// Pads to four digits, so 7 becomes 0007, and the same code serves the poem row and the history
// entry that points to it.
QString code(int id)
{
    return QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0'));
}

} // namespace

void TestRecord::initTestCase()
{
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

void TestRecord::init()
{
    Fixture::reset(*db);
}

void TestRecord::cleanup()
{
    // Done here and not at the end of the test, because cleanup() also runs after a failed check;
    // a seed left behind would fix the draws of later tests.
    qunsetenv("LUMO_RANDOM_SEED");
}

void TestRecord::fill(const Ids &ids, const Ids &listedOnly, const Ids &textOnly)
{
    for (int id : ids) {
        Fixture::poem(*db, id, "A", "唐", poetOf(id), id < 20 ? "李白" : "杜甫", code(id),
                      QStringLiteral("诗%1").arg(id));
    }
    for (int id : listedOnly) {
        Fixture::listed(*db, id, "A", "唐", poetOf(id), id < 20 ? "李白" : "杜甫", code(id),
                        QStringLiteral("诗%1").arg(id));
    }
    // These texts get codes that match no poet used above, so they raise the total and may move
    // the bounds but leave the poet counts alone.
    for (int id : textOnly)
        Fixture::text(*db, id, "Q", "0009", code(id));
}

void TestRecord::startAt(int id)
{
    // The single entry written here is also the one that command() expects to find in the history
    // afterwards.
    Fixture::historyEntry(*db, "A", poetOf(id), code(id), QDateTime::currentDateTime());
}

void TestRecord::enabledStates_data()
{
    QTest::addColumn<Ids>("ids");
    QTest::addColumn<Ids>("listedOnly");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("states"); // first, prev, last, next

    // The bounds are 3 and 50. First and Prev are off at 3, Last and Next at 50, and at 10 all
    // four are on.
    const Ids gaps{3, 4, 10, 50};
    QTest::newRow("first id") << gaps << Ids() << 3 << QStringList{"0", "0", "1", "1"};
    QTest::newRow("last id") << gaps << Ids() << 50 << QStringList{"1", "1", "0", "0"};
    QTest::newRow("between gaps") << gaps << Ids() << 10 << QStringList{"1", "1", "1", "1"};
    QTest::newRow("one poem") << Ids{7} << Ids() << 7 << QStringList{"0", "0", "0", "0"};
    // The poem on show has no text, so no running number.
    QTest::newRow("poemId 0") << gaps << Ids{7} << 7 << QStringList{"1", "0", "1", "1"};
    // The listed poem can be shown, but without any text there are no bounds to move to, so all
    // four commands stay off.
    QTest::newRow("empty poem table") << Ids() << Ids{7} << 7 << QStringList{"0", "0", "0", "0"};
}

void TestRecord::enabledStates()
{
    QFETCH(Ids, ids);
    QFETCH(Ids, listedOnly);
    QFETCH(int, start);
    QFETCH(QStringList, states);

    fill(ids, listedOnly);
    startAt(start);
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    // Attached before initialize(), because the states under test are reported while the widget
    // opens its first poem.
    SignalLog log(&w);
    w.initialize();
    const QStringList expected{
        "recordFirstEnabled(" + states[0] + ")", "recordPrevEnabled(" + states[1] + ")",
        "recordLastEnabled(" + states[2] + ")", "recordNextEnabled(" + states[3] + ")"};
    QStringList got;
    // Opening a poem reports other things too, so only the record states are kept. The lists are
    // compared whole, which fixes the order of the four and allows each of them once.
    for (const QString &e : log.entries) {
        if (e.startsWith("record"))
            got << e;
    }
    QCOMPARE(got, expected);
}

void TestRecord::command_data()
{
    QTest::addColumn<Ids>("ids");
    QTest::addColumn<Ids>("listedOnly");
    QTest::addColumn<Ids>("textOnly");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("shown"); // the id then on show; 0: nothing happens
    // What is reported for the poem then on show: poetCount's arguments, poemCount's total
    // and the four states (first, prev, last, next); unused when nothing happens.
    QTest::addColumn<QString>("poet");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("states");

    // Ids 3, 4 and 10 belong to the first poet and 50 to the second, which gives the counts 3 and
    // 1 and the total 4 in the rows below.
    const Ids gaps{3, 4, 10, 50};
    const QStringList none;
    // From 50 the step lands on 10, skipping the 39 unused numbers between them. Neither bound is
    // reached, so all four commands are on.
    QTest::newRow("prev over a wide gap") << gaps << Ids() << Ids() << 50 << "prev" << 10
                                          << "李白,3" << 4 << QStringList{"1", "1", "1", "1"};
    QTest::newRow("next over a wide gap, to the next poet")
        << gaps << Ids() << Ids() << 10 << "next" << 50 << "杜甫,1" << 4
        << QStringList{"1", "1", "0", "0"};
    QTest::newRow("prev to the next id") << gaps << Ids() << Ids() << 4 << "prev" << 3 << "李白,3"
                                         << 4 << QStringList{"0", "0", "1", "1"};
    // Past the end nothing at all may be reported, not even the unchanged states.
    QTest::newRow("prev at the first id")
        << gaps << Ids() << Ids() << 3 << "prev" << 0 << "" << 0 << none;
    QTest::newRow("next at the last id")
        << gaps << Ids() << Ids() << 50 << "next" << 0 << "" << 0 << none;
    QTest::newRow("first") << gaps << Ids() << Ids() << 10 << "first" << 3 << "李白,3" << 4
                           << QStringList{"0", "0", "1", "1"};
    // Unlike Prev at this poem, First shows it again and sends the full set of reports.
    QTest::newRow("first at the first id") << gaps << Ids() << Ids() << 3 << "first" << 3
                                           << "李白,3" << 4 << QStringList{"0", "0", "1", "1"};
    QTest::newRow("last") << gaps << Ids() << Ids() << 4 << "last" << 50 << "杜甫,1" << 4
                          << QStringList{"1", "1", "0", "0"};
    QTest::newRow("number") << gaps << Ids() << Ids() << 3 << "number 10" << 10 << "李白,3" << 4
                            << QStringList{"1", "1", "1", "1"};
    // A number without a poem is not rounded to a neighbour: 5 leads neither to 4 nor to 10.
    QTest::newRow("number in a gap")
        << gaps << Ids() << Ids() << 3 << "number 5" << 0 << "" << 0 << none;
    QTest::newRow("prev with poemId 0")
        << gaps << Ids{7} << Ids() << 7 << "prev" << 0 << "" << 0 << none;
    QTest::newRow("next with poemId 0")
        << gaps << Ids{7} << Ids() << 7 << "next" << 0 << "" << 0 << none;
    // The catalogue row without a text counts for neither its poet nor the total.
    QTest::newRow("first with poemId 0") << gaps << Ids{7} << Ids() << 7 << "first" << 3 << "李白,3"
                                         << 4 << QStringList{"0", "0", "1", "1"};
    QTest::newRow("last with poemId 0") << gaps << Ids{7} << Ids() << 7 << "last" << 50 << "杜甫,1"
                                        << 4 << QStringList{"1", "1", "0", "0"};
    // The text table allows a step that the catalogue cannot take: the same poem again. Its
    // text without a catalogue row counts in the total and moves the bounds, so neither end
    // is reached.
    QTest::newRow("prev without a smaller catalogue id")
        << gaps << Ids() << Ids{1} << 3 << "prev" << 3 << "李白,3" << 5
        << QStringList{"1", "1", "1", "1"};
    // The text 60 makes the upper bound 60, so Next is allowed at 50, but the catalogue has no row
    // beyond 50 and the poem stays. The total is 4 poems and 1 loose text, 5.
    QTest::newRow("next without a larger catalogue id")
        << gaps << Ids() << Ids{60} << 50 << "next" << 50 << "杜甫,1" << 5
        << QStringList{"1", "1", "1", "1"};
    QTest::newRow("first on an empty poem table")
        << Ids() << Ids{7} << Ids() << 7 << "first" << 0 << "" << 0 << none;
    QTest::newRow("last on an empty poem table")
        << Ids() << Ids{7} << Ids() << 7 << "last" << 0 << "" << 0 << none;
}

void TestRecord::command()
{
    QFETCH(Ids, ids);
    QFETCH(Ids, listedOnly);
    QFETCH(Ids, textOnly);
    QFETCH(int, start);
    QFETCH(QString, command);
    QFETCH(int, shown);
    QFETCH(QString, poet);
    QFETCH(int, total);
    QFETCH(QStringList, states);

    fill(ids, listedOnly, textOnly);
    startAt(start);
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    // Kept so that a command which should do nothing can be shown to leave the title box alone as
    // well as the log.
    const QString captionBefore = Fixture::box(w, "caption")->currentText();
    // Attached after initialize(), so the reports of opening the first poem are not mixed with
    // those of the command.
    SignalLog log(&w);

    // A misspelt command name would run nothing and still pass in a row that expects nothing, so
    // new names need a branch here. For a number, the seven characters before the digits are cut
    // off: "number 10" gives 10.
    if (command == "first")
        w.recordFirst();
    else if (command == "prev")
        w.recordPrev();
    else if (command == "next")
        w.recordNext();
    else if (command == "last")
        w.recordLast();
    else if (command.startsWith("number "))
        w.recordNumberChosen(command.mid(7).toInt());

    if (shown == 0) {
        QCOMPARE(log.entries, QStringList());
        QCOMPARE(Fixture::box(w, "caption")->currentText(), captionBefore);
    } else {
        // The same index is expected three times and the poet count twice, in this order, in one
        // display of a poem. A change in how often the widget reports them has to be made in this
        // list too.
        const QString index = QStringLiteral("poemIndex(%1)").arg(shown);
        const QString count = QStringLiteral("poetCount(%1)").arg(poet);
        // showPoem's reports, then the four states for the poem now on show.
        const QStringList expected{index,
                                   count,
                                   index,
                                   count,
                                   index,
                                   QStringLiteral("poemCount(%1)").arg(total),
                                   "recordFirstEnabled(" + states[0] + ")",
                                   "recordPrevEnabled(" + states[1] + ")",
                                   "recordLastEnabled(" + states[2] + ")",
                                   "recordNextEnabled(" + states[3] + ")"};
        QCOMPARE(log.entries, expected);
        QCOMPARE(Fixture::box(w, "caption")->currentText(), QStringLiteral("诗%1").arg(shown));
        QCOMPARE(Fixture::pane(w, "Poem"), QStringLiteral("poem %1").arg(shown));
    }
    // Stepping is not reading.
    QCOMPARE(db->count("history"), 1);
}

void TestRecord::numberDialog_data()
{
    QTest::addColumn<int>("typed"); // 0: the dialog is cancelled
    QTest::addColumn<int>("shown");
    QTest::newRow("cancelled") << 0 << 0;
    QTest::newRow("a number") << 50 << 50;
    // 20 lies inside the dialog's range of 3 to 50, so the dialog accepts it; it is the lookup
    // afterwards that finds no poem.
    QTest::newRow("a number in a gap") << 20 << 0;
}

// The command as the user runs it, through its modal number dialog.
void TestRecord::numberDialog()
{
    QFETCH(int, typed);
    QFETCH(int, shown);
    fill({3, 4, 10, 50});
    startAt(4);
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);

    // Filled in by the callback. If no number dialog appears it stays empty, and the comparison
    // after the block fails.
    QString range;
    {
        // Must exist before recordNumber() is called, since that call does not return until the
        // dialog is closed and the callback is what closes it.
        ModalAnswer answer([&](QDialog *d, bool) {
            auto *dialog = qobject_cast<QInputDialog *>(d);
            if (!dialog)
                return;
            range = QStringLiteral("%1 %2..%3")
                        .arg(dialog->intValue())
                        .arg(dialog->intMinimum())
                        .arg(dialog->intMaximum());
            if (typed == 0) {
                dialog->reject();
            } else {
                dialog->setIntValue(typed);
                dialog->accept();
            }
        });
        w.recordNumber();
    }

    // Offered: the poem on show, within the bounds of the collection.
    QCOMPARE(range, "4 3..50");
    if (shown == 0)
        QCOMPARE(log.entries, QStringList());
    else
        QCOMPARE(log.last("poemIndex"), QString::number(shown));
}

void TestRecord::statesFollowEveryPoem_data()
{
    QTest::addColumn<Ids>("read"); // the history, oldest first; the reader opens at the last
    QTest::addColumn<QString>("step"); // "LIST POSITION", or a history step
    QTest::addColumn<int>("shown");
    QTest::addColumn<QStringList>("states"); // first, prev, last, next

    // 李白 has 1 to 3, 杜甫 20 and 21.
    QTest::newRow("poem list, away from the first")
        << Ids{1} << "caption 2" << 3 << QStringList{"1", "1", "1", "1"};
    QTest::newRow("poem list, to the last")
        << Ids{20} << "caption 1" << 21 << QStringList{"1", "1", "0", "0"};
    // Choosing a poet shows the first of that poet's poems, here id 1, which is also the lower
    // bound.
    QTest::newRow("poet list, to the first")
        << Ids{21} << "poet 0" << 1 << QStringList{"0", "0", "1", "1"};
    QTest::newRow("dynasty list") << Ids{21} << "dynasty 0" << 1 << QStringList{"0", "0", "1", "1"};
    QTest::newRow("history back, to the first")
        << Ids{1, 21} << "historyPrev" << 1 << QStringList{"0", "0", "1", "1"};
    QTest::newRow("history forward, to the last")
        << Ids{1, 21} << "historyPrev historyNext" << 21 << QStringList{"1", "1", "0", "0"};
}

// Every way of bringing a poem on show leaves the record commands as they are for it.
void TestRecord::statesFollowEveryPoem()
{
    QFETCH(Ids, read);
    QFETCH(QString, step);
    QFETCH(int, shown);
    QFETCH(QStringList, states);

    fill({1, 2, 3, 20, 21});
    for (int i = 0; i < read.size(); ++i) {
        // Spreads the entries over the past seconds, oldest first. With two ids the offsets are -2
        // and -1, so the last id is the newest and the one the reader opens at.
        Fixture::historyEntry(*db, "A", poetOf(read[i]), code(read[i]),
                              QDateTime::currentDateTime().addSecs(i - read.size()));
    }
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);
    const QStringList words = step.split(' ');
    // Two words can mean a list and a position or two history steps, so the count alone does not
    // decide; the first word must also not begin with "history".
    if (words.size() == 2 && !words[0].startsWith("history")) {
        Fixture::choose(w, words[0].toLatin1().constData(), words[1].toInt());
    } else {
        for (const QString &command : words) {
            // Cleared before every step, so that the log holds the reports of the last step alone
            // when it is checked.
            log.clear();
            // The step is called by its name as a slot. invokeMethod() returns false when there is
            // no such method, which would otherwise pass unnoticed.
            QVERIFY(QMetaObject::invokeMethod(&w, command.toLatin1().constData()));
        }
    }

    QCOMPARE(Fixture::pane(w, "Poem"), QStringLiteral("poem %1").arg(shown));
    const QStringList got{log.last("recordFirstEnabled"), log.last("recordPrevEnabled"),
                          log.last("recordLastEnabled"), log.last("recordNextEnabled")};
    QCOMPARE(got, states);
    // One display of a poem must report the states once; a second report, even with the same
    // values, fails here.
    QCOMPARE(log.of("recordFirstEnabled").size(), 1);
}

// The ids shown after each of a number of draws, 0 for a draw that missed.
QList<int> TestRecord::draws(int count)
{
    Fixture::ready(*db);
    // A new widget for each run lets the seed in the environment take effect again. The variable
    // must therefore be set or removed before draws() is called.
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);
    QList<int> shown;
    for (int i = 0; i < count; ++i) {
        // Without this a draw that missed would return the number of the draw before it instead of
        // 0.
        log.clear();
        w.recordRandom();
        const QString last = log.last("poemIndex");
        shown << (last == "none" ? 0 : last.toInt());
    }
    return shown;
}

void TestRecord::randomReproducible()
{
    // Gaps at 5 to 7: a draw that lands there shows nothing new.
    Ids ids;
    // Leaves 27 poems out of the numbers 1 to 30. Both bounds exist, so the three missing numbers
    // lie inside the range drawn from.
    for (int id = 1; id <= 30; ++id) {
        if (id < 5 || id > 7)
            ids << id;
    }
    fill(ids);
    startAt(1);
    qputenv("LUMO_RANDOM_SEED", "20240517");
    const QList<int> first = draws(40);
    const QList<int> second = draws(40);
    QCOMPARE(second, first);
    // A draw may only give a poem that was filled in or a miss; 5, 6 and 7 must never be reported
    // as shown.
    for (int id : first)
        QVERIFY2(id == 0 || ids.contains(id), qPrintable(QString::number(id)));
    // This and the next check hold for the sequence of this particular seed. Another seed or
    // generator gives other draws, and both should then be tried again.
    QVERIFY(first.contains(0));
    // The set also contains the 0 of the misses, so at least ten different poems must have come up
    // in the forty draws.
    QVERIFY(QSet<int>(first.begin(), first.end()).size() > 10);

    qputenv("LUMO_RANDOM_SEED", "7");
    QVERIFY(draws(40) != first);
}

void TestRecord::randomSeededPerRun()
{
    Ids ids;
    // No gaps here, so a difference between the two runs comes from the numbers drawn and not from
    // misses.
    for (int id = 1; id <= 100; ++id)
        ids << id;
    fill(ids);
    startAt(1);
    // A seed set in the environment of the test run itself would make both runs alike, so it is
    // removed first.
    qunsetenv("LUMO_RANDOM_SEED");
    // Two runs repeating twenty draws out of a hundred would be a fixed seed.
    QVERIFY(draws(20) != draws(20));
}

void TestRecord::randomOnEmptyPoemTable()
{
    // Only a listed poem without a text, so there is something to open at but no range to draw
    // from. Each draw must then do nothing and report nothing.
    fill({}, {7});
    startAt(7);
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);
    for (int i = 0; i < 5; ++i)
        w.recordRandom();
    QCOMPARE(log.entries, QStringList());
}

QTEST_MAIN(TestRecord)
#include "tst_record.moc"
