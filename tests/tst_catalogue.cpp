// The browser's shell, the catalogue cascade and the counts it reports.
#include "app/connectdatabase.h"
#include "browser/ExportController.h"
#include "browser/LumoWidget.h"
#include "tests/Fixture.h"
#include "tests/SignalLog.h"
#include "tests/TestDb.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <memory>

// Most tests write rows through the shared test database, build a LumoWidget that reads them over
// its own connection, and then check the combo boxes, the text panes and the SignalLog. Where the
// log is attached matters: before initialize() it also holds the start-up reports, after it only
// what the tested action causes.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fontEnlarged_data();
    void fontEnlarged();
    void notConnected();
    void programmaticSelectionTriggersNothing();
    void reportOrder();
    void showPoem_data();
    void showPoem();
    void choice_data();
    void choice();
    void emptyCatalogue();
    void storedTextNotTranslated();
    void panesLoadNothing_data();
    void panesLoadNothing();
    void longTitleKeepsPopupInWindow();

private:
    void fill();

    // Made once in initTestCase() and shared by the tests; init() resets it, so no test may rely
    // on rows of another.
    std::unique_ptr<TestDb> db;
};

void TestCatalogue::initTestCase()
{
    // Opened here and not in a constructor, so that a database that cannot be opened fails
    // initTestCase(), after which QtTest runs none of the tests.
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

void TestCatalogue::init()
{
    // QtTest calls init() before each data row as well as before each test, so fill() can insert
    // the ids 1 to 13 again for every row.
    Fixture::reset(*db);
}

// Four dynasties; C is listed under two names; D has codes holding quotes; poem 6 is
// listed without a text; 陆游 has no biography.
void TestCatalogue::fill()
{
    // The values after the database are id, dynasty code and name, poet code and name, poem code
    // and title. Many expected numbers in the tests are these ids and counts, so a row added or
    // moved here changes them.
    TestDb &d = *db;
    Fixture::poem(d, 1, "A", "唐", "0001", "李白", "0000", "静夜思");
    Fixture::poem(d, 2, "A", "唐", "0001", "李白", "0001", "将进酒");
    Fixture::poem(d, 3, "A", "唐", "0001", "李白", "0002", "望庐山瀑布");
    Fixture::poem(d, 4, "A", "唐", "0002", "杜甫", "0000", "春望");
    // 杜甫 has no poem 0001, so code and list position differ: 登高 has the code 0002 but stands at
    // index 1.
    Fixture::poem(d, 5, "A", "唐", "0002", "杜甫", "0002", "登高");
    // Of 杜甫's three titles only two have a text, which is why his poetCount is 2 and the poemCount
    // of the thirteen rows is 12.
    Fixture::listed(d, 6, "A", "唐", "0002", "杜甫", "0003", "无题");
    Fixture::poem(d, 7, "B", "宋", "0001", "苏轼", "0001", "水调歌头");
    Fixture::poem(d, 8, "B", "宋", "0001", "苏轼", "0002", "念奴娇");
    Fixture::poem(d, 9, "B", "宋", "0003", "陆游", "0000", "示儿");
    Fixture::poem(d, 10, "C", "元", "0001", "马致远", "0000", "天净沙");
    // The second name for C makes five entries in the dynasty list out of four codes.
    Fixture::poem(d, 11, "C", "元朝", "0001", "马致远", "0001", "寿阳曲");
    Fixture::poem(d, 12, "D", "明", "0'1", "唐寅", "0000", "It's");
    Fixture::poem(d, 13, "D", "明", "' OR ''='", "奥", "0000", "x' OR 'x'='x");
    const struct
    {
        const char *dynasty, *poet, *name;
    } poets[] = {{"A", "0001", "李白"},   {"A", "0002", "杜甫"}, {"B", "0001", "苏轼"},
                 {"C", "0001", "马致远"}, {"D", "0'1", "唐寅"},  {"D", "' OR ''='", "奥"}};
    for (const auto &p : poets)
        Fixture::biography(d, p.dynasty, p.poet,
                           QStringLiteral("bio ") + QString::fromUtf8(p.name));
    // The row O/0023 is the template shown, with the name filled in, for a poet who has no
    // biography of his own.
    Fixture::biography(d, "O", "0023", Fixture::biographyTemplate());
}

void TestCatalogue::fontEnlarged_data()
{
    QTest::addColumn<int>("parentSize");
    QTest::addColumn<int>("size");
    // The expected size is the parent's times 1.4 with the fraction dropped: 9 gives 12.6 and so
    // 12, 13 gives 18.2 and so 18.
    QTest::newRow("9") << 9 << 12;
    QTest::newRow("10") << 10 << 14;
    QTest::newRow("13") << 13 << 18;
    // 45 * 1.4 falls just below 63 in double precision.
    QTest::newRow("45") << 45 << 62;
}

void TestCatalogue::fontEnlarged()
{
    QFETCH(int, parentSize);
    QFETCH(int, size);
    QWidget parent;
    QFont f = parent.font();
    f.setPointSize(parentSize);
    // The parent gets its font before the widget is built, since the enlarged size is expected
    // straight after construction, without initialize().
    parent.setFont(f);
    LumoWidget w(connectReader(), &parent, "Lumo Widget");
    QCOMPARE(w.font().pointSize(), size);
    for (const char *name : {"dynasty", "poet", "caption"}) {
        // Checked first, because the next line dereferences the box; a renamed object then fails
        // the test instead of crashing it.
        QVERIFY(Fixture::box(w, name));
        QCOMPARE(Fixture::box(w, name)->font().pointSize(), size);
    }
    for (const char *name : {"Poem", "Memo", "Poet"}) {
        QTextEdit *edit = w.findChild<QTextEdit *>(QLatin1String(name));
        QVERIFY(edit);
        QCOMPARE(edit->font().pointSize(), size);
    }
}

void TestCatalogue::notConnected()
{
    fill();
    // One bookmark and one history entry are there beforehand, so that a command which still
    // reached the tables would show: clearing would leave 0 rows, adding would make 2.
    Fixture::bookmarkRow(*db, "A", "0001", "0000");
    Fixture::historyEntry(*db, "A", "0001", "0001", QDateTime::currentDateTime().addSecs(-60));
    // The name has to be wrong while connectReader() runs. It is put back right after the widget
    // is built, with no check in between that could return early and leave the wrong name for
    // later tests.
    qputenv("LUMO_DB_NAME", "lumo_test_no_such_database");
    // connectDatabase reports the failure in two lines.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    // Each ignoreMessage() call covers one message, hence the same line twice. An announced
    // message that never comes fails the test too, so exactly two warnings are expected.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    LumoWidget w(connectReader(), nullptr, "Lumo Widget");
    qputenv("LUMO_DB_NAME", db->name().toUtf8());

    // Without a connection the widget builds no children at all, so each command called below has
    // to cope with missing boxes and panes.
    QVERIFY(w.findChildren<QWidget *>().isEmpty());
    w.changeFont(QFont());
    // Attached before initialize(), so that start-up must be silent as well as the commands.
    SignalLog log(&w);
    w.initialize();
    w.recordFirst();
    w.recordPrev();
    w.recordNext();
    w.recordLast();
    w.recordRandom();
    w.recordNumberChosen(1);
    w.loadHistory();
    w.addHistory();
    w.history();
    w.historyPrev();
    w.historyNext();
    w.clearHistory();
    w.bookmark();
    w.addBookmark();
    w.clearBookmark();
    w.deleteBookmarks({Bookmark("A", "0001", "0000", "唐-李白-静夜思")});
    w.selectBookmark(Bookmark("A", "0001", "0000", "唐-李白-静夜思"));
    w.educe();
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(Fixture::exporter(w)->exportText(), QString());
    // Counted through the test's own connection, which the changed name did not touch.
    QCOMPARE(db->count("history"), 1);
    QCOMPARE(db->count("bookmark"), 1);
}

void TestCatalogue::programmaticSelectionTriggersNothing()
{
    fill();
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    // Attached after initialize(), whose own reports would otherwise fill the log.
    SignalLog log(&w);
    // QComboBox sends currentIndexChanged for a change made in code but activated only for a
    // choice by the user; the widget may not react here. Each list stands at 0 and has an entry 1,
    // so each call is a real change. The way of a user's choice is tested in choice().
    for (const char *name : {"caption", "poet", "dynasty"})
        Fixture::box(w, name)->setCurrentIndex(1);
    QCOMPARE(log.entries, QStringList());
    // The caption box has moved on, but the pane keeps the poem that initialize() loaded.
    QCOMPARE(Fixture::pane(w, "Poem"), QStringLiteral("poem 1"));
    QCOMPARE(db->count("history"), 0);
}

void TestCatalogue::reportOrder()
{
    fill();
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    // Attached before initialize(), because the start-up reports are what this test is about.
    SignalLog log(&w);
    w.initialize();
    // One showPoem runs the poet level twice and the poem level three times.
    const QStringList expected{
        "historyPrevEnabled(0)", "historyNextEnabled(0)", "poemIndex(1)",
        "poetCount(李白,3)",     "poemIndex(1)",          "poetCount(李白,3)",
        "poemIndex(1)",          "poemCount(12)",         "recordFirstEnabled(0)",
        "recordPrevEnabled(0)",  "recordLastEnabled(1)",  "recordNextEnabled(1)",
        "bookmarkChanged(0)"};
    // The whole list is compared, so a report that is missing, repeated or out of place fails.
    // Poem 1 has the lowest number, hence first and previous are off while last and next are on.
    QCOMPARE(log.entries, expected);
}

void TestCatalogue::showPoem_data()
{
    // Dynasty code, poet code and poem code, in this order.
    QTest::addColumn<QStringList>("key"); // the newest history entry; empty: none
    // When false, the test deletes the template row O/0023 before the widget is built.
    QTest::addColumn<bool>("withTemplate");
    // The position in the dynasty list, where C takes two places: the second name of C is 3 and D
    // is 4.
    QTest::addColumn<int>("dynastyIndex");
    QTest::addColumn<QString>("poet");
    // Entries in the poet list, not to be mixed up with poetCount below, which counts the poet's
    // poems that have a text.
    QTest::addColumn<int>("poets");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("poemText");
    QTest::addColumn<QString>("biography");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("poetCount");

    const QString bio = QStringLiteral("bio ");
    // With no history the first entry is taken at each level: 唐, 李白, 静夜思.
    QTest::newRow("default key") << QStringList() << true << 0 << "李白" << 2 << "静夜思"
                                 << "poem 1" << bio + "李白" << 1 << 3;
    QTest::newRow("exact key, no biography")
        << QStringList{"B", "0003", "0000"} << true << 1 << "陆游" << 2 << "示儿"
        << "poem 9" << Fixture::templateFor("陆游") << 9 << 1;
    // With neither a biography nor the template the pane stays empty, while poem and counts are as
    // in the row before.
    QTest::newRow("no biography, no template")
        << QStringList{"B", "0003", "0000"} << false << 1 << "陆游" << 2 << "示儿"
        << "poem 9"
        << "" << 9 << 1;
    // Only the level that is not found falls back to its first entry. Z becomes 唐, but poet 0002
    // and poem 0002 are still looked for there, which leads to 杜甫's 登高, poem 5.
    QTest::newRow("dynasty not listed")
        << QStringList{"Z", "0002", "0002"} << true << 0 << "杜甫" << 2 << "登高"
        << "poem 5" << bio + "杜甫" << 5 << 2;
    // 宋 has no poet 0009, so its first, 苏轼, is taken; the poem code 0002 still applies and gives
    // poem 8, not his first, poem 7.
    QTest::newRow("poet not listed")
        << QStringList{"B", "0009", "0002"} << true << 1 << "苏轼" << 2 << "念奴娇"
        << "poem 8" << bio + "苏轼" << 8 << 2;
    // 杜甫 has no poem 0009, so his first one, poem 4, is shown.
    QTest::newRow("poem not listed")
        << QStringList{"A", "0002", "0009"} << true << 0 << "杜甫" << 2 << "春望"
        << "poem 4" << bio + "杜甫" << 4 << 2;
    // The later of the two list entries of C is the one looked up.
    QTest::newRow("dynasty code under two names")
        << QStringList{"C", "0001", "0001"} << true << 3 << "马致远" << 1 << "寿阳曲"
        << "poem 11" << bio + "马致远" << 11 << 2;
    // The title can be selected, but there is no poem to number: poemIndex is 0 and both text
    // panes are empty. The biography still appears.
    QTest::newRow("listed without text")
        << QStringList{"A", "0002", "0003"} << true << 0 << "杜甫" << 2 << "无题"
        << "" << bio + "杜甫" << 0 << 2;
    // Put into a query as plain text, the quote in 0'1 would end the string early, and the poet
    // would not be found.
    QTest::newRow("quotes in code and caption")
        << QStringList{"D", "0'1", "0000"} << true << 4 << "唐寅" << 2 << "It's"
        << "poem 12" << bio + "唐寅" << 12 << 1;
    // Spliced into the text this code would match every poet.
    QTest::newRow("quote that would widen a query")
        << QStringList{"D", "' OR ''='", "0000"} << true << 4 << "奥" << 2 << "x' OR 'x'='x"
        << "poem 13" << bio + "奥" << 13 << 1;
}

void TestCatalogue::showPoem()
{
    QFETCH(QStringList, key);
    QFETCH(bool, withTemplate);
    QFETCH(int, dynastyIndex);
    QFETCH(QString, poet);
    QFETCH(int, poets);
    QFETCH(QString, caption);
    QFETCH(QString, poemText);
    QFETCH(QString, biography);
    QFETCH(int, index);
    QFETCH(int, poetCount);

    fill();
    // Deleted after fill(), which writes the template for every test.
    if (!withTemplate)
        db->exec(QStringLiteral("DELETE FROM poet WHERE dynastyno = 'O' AND poetno = '0023'"));
    // The widget opens on the newest history entry, so the key is passed to it by way of the
    // history table.
    if (!key.isEmpty())
        Fixture::historyEntry(*db, key[0], key[1], key[2], QDateTime::currentDateTime());

    // This comes after the last row is written and before the widget is built, an order kept
    // wherever this file reads its rows through the widget.
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    SignalLog log(&w);
    w.initialize();

    QCOMPARE(Fixture::box(w, "dynasty")->count(), 5);
    QCOMPARE(Fixture::box(w, "dynasty")->currentIndex(), dynastyIndex);
    QCOMPARE(Fixture::box(w, "poet")->currentText(), poet);
    QCOMPARE(Fixture::box(w, "poet")->count(), poets);
    QCOMPARE(Fixture::box(w, "caption")->currentText(), caption);
    QCOMPARE(Fixture::pane(w, "Poem"), poemText);
    // The memo is worked out from the poem's text, as the two differ in one word: "poem 9" goes
    // with "memo 9". Without a text both are empty.
    QCOMPARE(Fixture::pane(w, "Memo"),
             poemText.isEmpty() ? QString() : QString(poemText).replace("poem", "memo"));
    QCOMPARE(Fixture::pane(w, "Poet"), biography);
    // Three equal entries, one for each run of the poem level in a single showPoem; the list of
    // two below stands for the poet level.
    QCOMPARE(log.of("poemIndex"), QStringList(3, QStringLiteral("poemIndex(%1)").arg(index)));
    QCOMPARE(log.of("poetCount"),
             QStringList(2, QStringLiteral("poetCount(%1,%2)").arg(poet).arg(poetCount)));
    QCOMPARE(log.of("poemCount"), QStringList{"poemCount(12)"});
    // Showing a poem is not reading it.
    QCOMPARE(db->count("history"), key.isEmpty() ? 0 : 1);
}

void TestCatalogue::choice_data()
{
    QTest::addColumn<QStringList>("key");
    // The object name of the combo box that the choice is made in.
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("poet");
    QTest::addColumn<QString>("caption");
    // The full list of signals the choice may send, in order.
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<int>("historyAdded");

    // Each choice ends with the record commands' states for the poem now on show; the
    // running numbers go from 1 to 13.
    const QStringList middle{"recordFirstEnabled(1)", "recordPrevEnabled(1)",
                             "recordLastEnabled(1)", "recordNextEnabled(1)"};
    // For poem 1 only, which has nothing before it.
    const QStringList first{"recordFirstEnabled(0)", "recordPrevEnabled(0)", "recordLastEnabled(1)",
                            "recordNextEnabled(1)"};
    // From 杜甫's 0002 the choice of 宋 goes to its first poet, 苏轼, and there to his 0002, poem 8.
    // Unlike the start, a choice sends poemIndex and poetCount just once.
    QTest::newRow("dynasty keeps the poem code")
        << QStringList{"A", "0002", "0002"} << "dynasty" << 1 << "苏轼"
        << "念奴娇" << QStringList{"poemIndex(8)", "poetCount(苏轼,2)"} + middle << 0;
    // 苏轼's codes begin at 0001, so 0000 is not found and his first poem, number 7, is taken.
    QTest::newRow("dynasty without that poem code")
        << QStringList{"A", "0001", "0000"} << "dynasty" << 1 << "苏轼"
        << "水调歌头" << QStringList{"poemIndex(7)", "poetCount(苏轼,2)"} + middle << 0;
    // 李白 has a poem 0002 too, but a poet choice starts at the first poem.
    QTest::newRow("poet takes the first poem")
        << QStringList{"A", "0002", "0002"} << "poet" << 0 << "李白"
        << "静夜思" << QStringList{"poemIndex(1)", "poetCount(李白,3)"} + first << 0;
    // Choosing a title counts as reading it: one history row is added and the history commands are
    // reported first. The poet stays the same, so no poetCount is sent.
    QTest::newRow("poem is read") << QStringList() << "caption" << 2 << "李白"
                                  << "望庐山瀑布"
                                  << QStringList{"historyPrevEnabled(0)", "historyNextEnabled(0)",
                                                 "poemIndex(3)"}
            + middle << 1;
    // Here the code with quotes is the one being left: the list was filled from 奥, and 唐寅 is its
    // second entry.
    QTest::newRow("poet with a quoted code")
        << QStringList{"D", "' OR ''='", "0000"} << "poet" << 1 << "唐寅"
        << "It's" << QStringList{"poemIndex(12)", "poetCount(唐寅,1)"} + middle << 0;
}

void TestCatalogue::choice()
{
    QFETCH(QStringList, key);
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(QString, poet);
    QFETCH(QString, caption);
    QFETCH(QStringList, reports);
    QFETCH(int, historyAdded);

    fill();
    if (!key.isEmpty()) {
        // An older entry of another poem, so that the pick is not the newest entry.
        Fixture::historyEntry(*db, key[0], key[1], key[2],
                              QDateTime::currentDateTime().addSecs(-60));
    }
    // Counted after the test's own entry is in, so the comparison below sees only rows added by
    // the choice.
    const int before = db->count("history");
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    // Attached after initialize(), so that the log holds the reports of this one choice.
    SignalLog log(&w);
    // Stands for the user's pick, unlike setCurrentIndex(). The temporary byte array lives until
    // the call is over, so the pointer into it stays valid.
    Fixture::choose(w, list.toLatin1().constData(), index);

    QCOMPARE(log.entries, reports);
    QCOMPARE(Fixture::box(w, "poet")->currentText(), poet);
    QCOMPARE(Fixture::box(w, "caption")->currentText(), caption);
    QCOMPARE(db->count("history"), before + historyAdded);
    if (historyAdded) {
        // The highest id is the newest row. Entry 2 of 李白's list is the poem with the code 0002.
        QSqlQuery q = db->exec(QStringLiteral("SELECT poemno FROM history ORDER BY id DESC"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("0002"));
    }
}

void TestCatalogue::emptyCatalogue()
{
    // The only row in the tables is the template, so the poet pane can be tested without any poet.
    Fixture::biography(*db, "O", "0023", Fixture::biographyTemplate());
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    SignalLog log(&w);
    w.initialize();
    // The same thirteen reports in the same order as with a full catalogue, only with zeros, an
    // empty poet name and all four record commands off.
    const QStringList expected{
        "historyPrevEnabled(0)", "historyNextEnabled(0)", "poemIndex(0)",
        "poetCount(,0)",         "poemIndex(0)",          "poetCount(,0)",
        "poemIndex(0)",          "poemCount(0)",          "recordFirstEnabled(0)",
        "recordPrevEnabled(0)",  "recordLastEnabled(0)",  "recordNextEnabled(0)",
        "bookmarkChanged(0)"};
    QCOMPARE(log.entries, expected);
    for (const char *name : {"dynasty", "poet", "caption"})
        QCOMPARE(Fixture::box(w, name)->count(), 0);
    QCOMPARE(Fixture::pane(w, "Poem"), QString());
    QCOMPARE(Fixture::pane(w, "Memo"), QString());
    // No poet on show: the name's place is simply cut out.
    QCOMPARE(Fixture::pane(w, "Poet"), Fixture::templateFor(QString()));
}

namespace {

// Pixels of the pure red that the files below are made of.
int redPixels(QWidget *pane)
{
    // grab() paints the widget even if it was never shown. In RGB32 each pixel is read back as
    // opaque, so it can be compared directly with qRgb().
    const QImage shot = pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int red = 0;
    for (int y = 0; y < shot.height(); ++y) {
        // The comparison gives 0 or 1, so only exact red is counted; shades blended at the edge of
        // a letter or an image are not.
        for (int x = 0; x < shot.width(); ++x)
            red += shot.pixel(x, y) == qRgb(255, 0, 0);
    }
    return red;
}

} // namespace

// A translation that happens to hold a title, a name or a text must not rewrite it: what
// the database holds is shown as it is, in every list, pane and bookmark.
void TestCatalogue::storedTextNotTranslated()
{
    // Answers 改写 for the listed strings and a null string for others, which Qt takes as "no
    // translation" and then uses the source text. The widget's own labels thus stay as they are.
    class Rewriting : public QTranslator
    {
    public:
        // A QTranslator that has loaded no file counts as empty. This one answers from code, so it
        // has to say that it is not.
        bool isEmpty() const override { return false; }
        QString translate(const char *, const char *source, const char *, int) const override
        {
            static const QStringList stored{"唐",     "李白",     "静夜思",        "poem 1",
                                            "memo 1", "bio 李白", "唐-李白-静夜思"};
            return stored.contains(QString::fromUtf8(source)) ? QStringLiteral("改写") : QString();
        }
    } rewriting;
    // Installed before the widget exists, so that lookups while it is built and filled go through
    // it as well.
    QCoreApplication::installTranslator(&rewriting);
    // A failing QCOMPARE returns at once; the guard takes the translator out on that way too, so
    // later tests do not see 改写.
    auto removed = qScopeGuard([&] { QCoreApplication::removeTranslator(&rewriting); });

    fill();
    // The bookmark's label joins dynasty, poet and title, and the translator holds this joined
    // form as well as the parts.
    Fixture::bookmarkRow(*db, "A", "0001", "0000");
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    SignalLog log(&w);
    w.initialize();
    QCOMPARE(Fixture::box(w, "dynasty")->currentText(), "唐");
    QCOMPARE(Fixture::box(w, "poet")->currentText(), "李白");
    QCOMPARE(Fixture::box(w, "caption")->currentText(), "静夜思");
    QCOMPARE(Fixture::pane(w, "Poem"), "poem 1");
    QCOMPARE(Fixture::pane(w, "Memo"), "memo 1");
    QCOMPARE(Fixture::pane(w, "Poet"), "bio 李白");
    // value() gives a default entry when nothing was logged, so a missing list fails the
    // comparison instead of being read out of range.
    QCOMPARE(log.bookmarkLists.value(0).value(0).text, "唐-李白-静夜思");
}

void TestCatalogue::panesLoadNothing_data()
{
    // What follows a poem's <h1> title. {image}: a red image file, {sheet}: a style sheet
    // that paints paragraphs red.
    QTest::addColumn<QString>("markup");
    QTest::newRow("image, file URL") << "<img src=\"file://{image}\" width=200 height=100>";
    QTest::newRow("image, path") << "<img src=\"{image}\" width=200 height=100>";
    // Relative to the working directory, where a loader would look for a name without a folder.
    QTest::newRow("image, relative path") << "<img src=\"{relative}\" width=200 height=100>";
    QTest::newRow("table background") << "<table background=\"{image}\" width=200 height=100>"
                                         "<tr><td>x</td></tr></table>";
    // The line breaks make the paragraph several lines high, so that a background has an area to
    // show.
    QTest::newRow("background in a style")
        << "<p style=\"background-image: url({image})\">x<br>x<br>x<br>x</p>";
    // The markup names no file itself. The test recognises this row by its name and adds a head
    // that imports the sheet, so the name must be the same in both places.
    QTest::newRow("style sheet import") << "<p>x<br>x<br>x<br>x</p>";
}

// A text from the data is shown as rich text, but nothing that it names is loaded.
void TestCatalogue::panesLoadNothing()
{
    QFETCH(QString, markup);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString image = dir.filePath("red.png");
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QVERIFY(red.save(image));
    const QString sheet = dir.filePath("red.css");
    QFile css(sheet);
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("p { background-color: #ff0000; }");
    // Closed here so that the bytes are in the file before a text edit reads it.
    css.close();
    QString text = QStringLiteral("<h1>静夜思</h1>") + markup;
    if (QByteArray(QTest::currentDataTag()) == "style sheet import")
        text = QStringLiteral("<html><head><style>@import url({sheet});</style></head><body>")
            + text + QStringLiteral("</body></html>");
    // Done after the wrapping above, which brings in {sheet}; each row uses just one of the
    // placeholders.
    text.replace("{image}", image)
        .replace("{relative}", QDir::current().relativeFilePath(image))
        .replace("{sheet}", sheet);

    // The same text in a plain text edit does show the file.
    QTextEdit plain;
    plain.resize(600, 400);
    plain.setText(text);
    // Without this check the zeros below would prove little: a mistyped path or markup that Qt
    // does not support would show no red either.
    QVERIFY(redPixels(plain.viewport()) > 0);

    // The text is given as both poem and memo and, on the next line, as biography, so one row of
    // data tests all three panes.
    Fixture::poem(*db, 1, "A", "唐", "0001", "李白", "0000", "静夜思", text, text);
    Fixture::biography(*db, "A", "0001", text);
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    for (const char *name : {"Poem", "Memo", "Poet"}) {
        auto *pane = w.findChild<QTextEdit *>(QLatin1String(name));
        QVERIFY(pane);
        // The same size as the plain edit, so the part that was red there is in view here.
        pane->resize(600, 400);
        // A pane that showed the markup as plain text would have no red either, but it would begin
        // with the tag.
        QVERIFY2(Fixture::pane(w, name).startsWith("静夜思"), name); // taken as rich text
        QCOMPARE(redPixels(pane->viewport()), 0);
    }
}

// A title of a thousand characters: the poem list's popup stays inside the window, and the
// entry ends in "…" instead of the popup spanning the screen.
void TestCatalogue::longTitleKeepsPopupInWindow()
{
    // One unbroken run of equal characters, far wider than the window below.
    const QString title = QString(1000, QChar(0x6C34));
    Fixture::poem(*db, 1, "C", "唐", "0001", "李白", "0000", "静夜思");
    Fixture::poem(*db, 2, "C", "唐", "0001", "李白", "0001", title);
    Fixture::ready(*db);
    QWidget window;
    window.resize(800, 600);
    window.move(100, 100);
    // The window is the parent and deletes the widget, so it is not deleted here.
    auto *w = new LumoWidget(connectReader(), &window, "Lumo Widget");
    // There is no layout in the window, so the widget has to be sized by hand.
    w->resize(window.size());
    w->initialize();
    window.show();
    // The popup is placed from the window's position on the screen, so the window must really be
    // there first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QComboBox *box = Fixture::box(*w, "caption");
    // The list holds the full title; the cut is a matter of drawing only.
    QCOMPARE(box->itemText(1), title);
    box->showPopup();
    // The view lies inside the popup, and window() gives the top-level widget around it, whose
    // geometry is on the screen.
    QWidget *popup = box->view()->window();
    QTRY_VERIFY(popup->isVisible());
    // Turned into screen coordinates to match the popup's.
    const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect placed = popup->geometry();
    // Only the sides are tested; the popup may reach below the window. QRect::right() is left plus
    // width less one for both, so equal edges pass: from 100 with a width of 800 it is 899.
    QVERIFY2(placed.width() <= area.width() && placed.left() >= area.left()
                 && placed.right() <= area.right(),
             qPrintable(QStringLiteral("popup %1,%2 %3×%4 in a window %5,%6 %7×%8")
                            .arg(placed.x())
                            .arg(placed.y())
                            .arg(placed.width())
                            .arg(placed.height())
                            .arg(area.x())
                            .arg(area.y())
                            .arg(area.width())
                            .arg(area.height())));
    QCOMPARE(box->view()->textElideMode(), Qt::ElideRight);
    // Nothing to scroll sideways: the entry is cut to the popup's width.
    QVERIFY(box->view()->sizeHintForColumn(0) > placed.width());
    // A maximum of 0 means the scroll bar has no range.
    QCOMPARE(box->view()->horizontalScrollBar()->maximum(), 0);
    box->hidePopup();
}

// The test builds widgets and so needs the application object with a GUI that QTEST_MAIN creates.
// The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
