// 查看 → 朗读: the poem on show read line by line, the line being read marked on the page
// across and down; a second press, another poem and Escape stop it; the entry off, with
// the reason as its tip, where nothing can read Chinese aloud. The engine is the tests'
// own (LoggedEngine), which finishes a line when told.
#include "browser/LumoWidget.h"
#include "browser/PoemCanvas.h"
#include "browser/PoemPage.h"
#include "browser/PoemView.h"
#include "browser/VerticalCanvas.h"
#include "browser/VerticalPage.h"
#include "mainwindow/LumoMainWindow.h"
#include "mainwindow/ReadAloud.h"
#include "speech/PoemSpeaker.h"
#include "tests/Fixture.h"
#include "tests/LoggedEngine.h"
#include "tests/TestDb.h"
#include "tests/WindowFixture.h"

#include <QAction>
#include <QStatusBar>
#include <QtTest>

#include <memory>

class TestReadAloud : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lineByLine_data();
    void lineByLine();
    void stops_data();
    void stops();
    void unavailable_data();
    void unavailable();

private:
    // The window on the screen with a logged engine; the entry 朗读.
    QAction *readAloud(bool down = false);

    std::unique_ptr<TestDb> db;
    LoggedEngine *engine = nullptr;
    QStringList log;
};

namespace {

const QString climbing = QStringLiteral("白日依山盡，黃河入海流。\n欲窮千里目，更上一層樓。");
const QString night = QStringLiteral("牀前看月光，疑是地上霜。\n舉頭望山月，低頭思故鄉。");

} // namespace

void TestReadAloud::initTestCase()
{
    QVERIFY(ownSettings());
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

void TestReadAloud::init()
{
    Fixture::reset(*db);
    Fixture::poem(*db, 1, "C", "唐", "0139", "王之渙", "0001", "登鸛雀樓", climbing, "");
    Fixture::poem(*db, 2, "C", "唐", "0105", "李白", "0328", "靜夜思", night, "");
    Fixture::historyEntry(*db, "C", "0139", "0001", QDateTime::currentDateTime());
    Fixture::ready(*db);
    log.clear();
}

void TestReadAloud::cleanup()
{
    engine = nullptr;
    reset();
}

QAction *TestReadAloud::readAloud(bool down)
{
    build();
    engine = new LoggedEngine(&log);
    auto *part = window->findChild<ReadAloud *>();
    if (!part)
        return nullptr;
    part->setEngine(std::unique_ptr<SpeechEngine>(engine));
    part->speaker()->setPause(1);
    if (down)
        entry(menu(QStringLiteral("查看(&V)")), QStringLiteral("竖排"))->trigger();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return entry(menu(QStringLiteral("查看(&V)")), QStringLiteral("朗读"));
}

void TestReadAloud::lineByLine_data()
{
    QTest::addColumn<bool>("down");
    QTest::newRow("across") << false;
    QTest::newRow("down") << true;
}

void TestReadAloud::lineByLine()
{
    QFETCH(bool, down);
    QAction *item = readAloud(down);
    QVERIFY(item);
    QVERIFY(item->isCheckable());
    QVERIFY(item->isEnabled());
    QVERIFY(!item->isChecked());
    const auto spokenCells = [this, down] {
        return down ? browser->findChild<VerticalCanvas *>()->spokenCells()
                    : browser->findChild<PoemPage *>()->canvas()->spokenCells();
    };
    QVERIFY(spokenCells().isEmpty());

    item->trigger();
    QVERIFY(item->isChecked());
    QCOMPARE(log, QStringList({"prepare", "say(白日依山盡，黃河入海流。)"}));
    QCOMPARE(view()->spokenLine(), (SearchText::Span{0, 12}));
    // One cell for each character of the line, on the page in view.
    QCOMPARE(spokenCells().size(), 12);
    engine->finish();
    QTRY_COMPARE(view()->spokenLine(), (SearchText::Span{13, 12}));
    QCOMPARE(log.last(), QStringLiteral("say(欲窮千里目，更上一層樓。)"));
    QCOMPARE(spokenCells().size(), 12);
    // Read to the end: the entry off, no line marked.
    engine->finish();
    QTRY_VERIFY(!item->isChecked());
    QCOMPARE(view()->spokenLine().length, 0);
    QVERIFY(spokenCells().isEmpty());
    QCOMPARE(log.size(), 3);
}

void TestReadAloud::stops_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("second press") << "press";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("another poem") << "poem";
}

void TestReadAloud::stops()
{
    QFETCH(QString, how);
    QAction *item = readAloud();
    QVERIFY(item);
    // Escape starts nothing.
    QVERIFY(item->shortcut().isEmpty());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(!item->isChecked());
    QVERIFY(log.isEmpty());

    item->trigger();
    QVERIFY(item->isChecked());
    QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_Escape));
    log.clear();
    if (how == QLatin1String("press"))
        item->trigger();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(window.get(), Qt::Key_Escape);
    else
        browser->recordNumberChosen(2);
    QCOMPARE(log, QStringList({"stop"}));
    QVERIFY(!item->isChecked());
    QVERIFY(item->shortcut().isEmpty());
    QCOMPARE(view()->spokenLine().length, 0);
    // The engine's late report reads no further.
    engine->finish();
    QTest::qWait(20);
    QCOMPARE(log, QStringList({"stop"}));
    QVERIFY(view()->pageText().startsWith(how == QLatin1String("poem") ? night.left(5)
                                                                       : climbing.left(5)));
}

void TestReadAloud::unavailable_data()
{
    QTest::addColumn<QString>("quick");
    QTest::addColumn<QString>("atPrepare");
    QTest::newRow("no engine") << "没有语音引擎"
                               << "没有语音引擎";
    QTest::newRow("no Chinese voice") << ""
                                      << "没有中文语音";
}

void TestReadAloud::unavailable()
{
    QFETCH(QString, quick);
    QFETCH(QString, atPrepare);
    build();
    auto *part = window->findChild<ReadAloud *>();
    QVERIFY(part);
    QAction *item = entry(menu(QStringLiteral("查看(&V)")), QStringLiteral("朗读"));
    const QString tip = item->toolTip();
    QCOMPARE(tip, item->statusTip());
    // Built without Qt TextToSpeech.
    part->setEngine(nullptr);
    QVERIFY(!item->isEnabled());
    QVERIFY2(item->toolTip().contains(QStringLiteral("Qt TextToSpeech")),
             qPrintable(item->toolTip()));
    QCOMPARE(item->statusTip(), tip);

    engine = new LoggedEngine(&log);
    engine->quick = quick;
    engine->atPrepare = atPrepare;
    part->setEngine(std::unique_ptr<SpeechEngine>(engine));
    // Off at once when known without the speech service; else at the first press.
    QCOMPARE(item->isEnabled(), quick.isEmpty());
    if (quick.isEmpty()) {
        QCOMPARE(item->toolTip(), tip);
        item->trigger();
        QCOMPARE(window->statusBar()->currentMessage(), atPrepare);
    }
    QVERIFY(!item->isEnabled());
    QVERIFY(!item->isChecked());
    QCOMPARE(item->toolTip(), atPrepare);
    QCOMPARE(view()->spokenLine().length, 0);
}

QTEST_MAIN(TestReadAloud)
#include "tst_readaloud.moc"
