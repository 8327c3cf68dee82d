// The window across restarts and the panes' text size: the settings file on its own,
// and the window that opens as it was left.
#include "browser/ExportController.h"
#include "browser/LumoWidget.h"
#include "browser/PaneZoom.h"
#include "browser/PoemView.h"
#include "mainwindow/LumoMainWindow.h"
#include "mainwindow/WindowSettings.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"
#include "tests/TestFiles.h"
#include "tests/WindowFixture.h"
#include "text/DisplayScript.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using Sizes = QList<int>;

// Runs against one database refilled before each test and builds the window through WindowFixture.
// The restart tests change something, close the window, build it a second time and compare, so
// whatever the second window knows has to come from what was saved.
class TestWindow : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zoom_data();
    void zoom();
    void openedAsLeft();
    void maximizedAsLeft();
    void baseTextAndHandoutAsLeft();
    void damagedFile_data();
    void damagedFile();

private:
    QList<QRect> screens() const;

    // Made once in initTestCase and kept for the whole run; init() only replaces its contents.
    std::unique_ptr<TestDb> db;
};

namespace {

// The order counts, as callers pick by index: 0 is the poem, 1 the memo, 2 the poet.
QList<QTextEdit *> panes(LumoWidget *browser)
{
    return {browser->findChild<QTextEdit *>(QStringLiteral("Poem")),
            browser->findChild<QTextEdit *>(QStringLiteral("Memo")),
            browser->findChild<QTextEdit *>(QStringLiteral("Poet"))};
}

// Sends one wheel event to the middle of the target, with an angle delta and an empty pixel delta.
// sendEvent returns only after delivery, so the effect can be checked straight away.
void wheel(QWidget *target, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

void TestWindow::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip all the test functions, so no window is built
    // if the settings cannot be set apart.
    QVERIFY(ownSettings());
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

void TestWindow::init()
{
    Fixture::reset(*db);
    QString longText;
    // Two hundred lines make the poem taller than its pane, which gives the scroll bar a range to
    // move in when the wheel turns without Ctrl.
    for (int i = 0; i < 200; ++i)
        longText += QStringLiteral("明月几时有，把酒问青天。\n");
    Fixture::poem(*db, 1, "E", "宋", "0001", "苏轼", "0000", "水调歌头", longText);
    Fixture::biography(*db, "E", "0001", QStringLiteral("苏轼，字子瞻。"));
    Fixture::ready(*db);
}

void TestWindow::cleanup()
{
    // Qt Test calls this after every test and every data row, also after one that failed halfway,
    // so the next one does not inherit its window.
    reset();
}

QList<QRect> TestWindow::screens() const
{
    QList<QRect> list;
    for (const QScreen *screen : QGuiApplication::screens())
        list << screen->availableGeometry();
    return list;
}

// ---- Text size ---------------------------------------------------------------------------

void TestWindow::zoom_data()
{
    // "+", "-", "0": the keys of 放大, 缩小 and 原始大小; "wN": Ctrl + wheel by N eighths of
    // a degree over a pane (120 is one notch), "sN": the wheel without Ctrl.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("step");
    // Kept beside the step because the sizes are not evenly spaced: one step up is 110, while
    // openedAsLeft() expects 125 for two.
    QTest::addColumn<int>("percent");

    QTest::newRow("larger") << QStringList{"+"} << 1 << 110;
    QTest::newRow("smaller") << QStringList{"-"} << -1 << 90;
    // Twenty presses have to end at the limit, where the menu entry must be disabled as well; the
    // next row does the same downwards.
    QTest::newRow("up to 400 %") << QStringList(20, "+") << PaneZoom::maxStep << 400;
    QTest::newRow("down to 50 %") << QStringList(20, "-") << PaneZoom::minStep << 50;
    QTest::newRow("back to the start") << QStringList{"+", "+", "+", "0"} << 0 << 100;
    QTest::newRow("wheel notch") << QStringList{"w120"} << 1 << 110;
    // Neither half is a notch, but 60 + 60 = 120 makes one, so the first half must be remembered
    // and must not count as a step by itself.
    QTest::newRow("two half notches") << QStringList{"w60", "w60"} << 1 << 110;
    // -240 is two notches of 120 in a single event, hence two steps down.
    QTest::newRow("wheel back") << QStringList{"w-240"} << -2 << 80;
    QTest::newRow("wheel without Ctrl scrolls") << QStringList{"s-240"} << 0 << 100;
}

void TestWindow::zoom()
{
    QFETCH(QStringList, steps);
    QFETCH(int, step);
    QFETCH(int, percent);

    buildExposed();
    // The poem's text pane in view, as 编辑诗文 shows it in the page's place (tst_page
    // wheels over the page).
    view()->setEditing(true);
    // Shortcuts fire only in the active window, so the key presses below would be lost without
    // this wait.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const QList<QTextEdit *> all = panes(browser);
    // Taken before any step, as the base that each expected size is worked out from; the next line
    // makes sure that no zoom is in force yet.
    const double start = all.at(0)->font().pointSizeF();
    QCOMPARE(start, double(browser->font().pointSize()));
    const int listSize = Fixture::box(*browser, "poet")->font().pointSize();
    // Compared at the end for the "s" rows, where the zoom stays at 0 and the text has to move
    // instead.
    const int scrolled = all.at(0)->verticalScrollBar()->value();

    for (const QString &s : steps) {
        if (s == QLatin1String("+"))
            QTest::keySequence(window.get(), QKeySequence::ZoomIn);
        else if (s == QLatin1String("-"))
            QTest::keySequence(window.get(), QKeySequence::ZoomOut);
        else if (s == QLatin1String("0"))
            QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::Key_0));
        else
            wheel(all.at(0)->viewport(), s.mid(1).toInt(),
                  s.startsWith(QLatin1Char('w')) ? Qt::ControlModifier : Qt::NoModifier);
    }

    QCOMPARE(view()->zoomStep(), step);
    // All three panes must follow, though the wheel turns over the poem alone: a start of 10
    // points at 110 gives 11 in each.
    QCOMPARE(PaneZoom::percent(step), percent);
    for (QTextEdit *pane : all)
        QCOMPARE(pane->font().pointSizeF(), start * percent / 100);
    // The lists keep their size.
    QCOMPARE(Fixture::box(*browser, "poet")->font().pointSize(), listSize);
    QCOMPARE(entry(QStringLiteral("放大"))->isEnabled(), step < PaneZoom::maxStep);
    QCOMPARE(entry(QStringLiteral("缩小"))->isEnabled(), step > PaneZoom::minStep);
    if (steps.first().startsWith(QLatin1Char('s')))
        QVERIFY(all.at(0)->verticalScrollBar()->value() != scrolled);
}

// ---- The window across restarts ---------------------------------------------------------

void TestWindow::openedAsLeft()
{
    buildExposed();
    // No file yet: maximized, as every start was before the window kept its settings.
    QVERIFY(window->isMaximized());
    // The window starts maximized, so it is brought to its normal state before it gets a geometry
    // of its own. The window system may apply that late, hence the retrying compare.
    window->showNormal();
    window->setGeometry(QRect(60, 50, 620, 430));
    QTRY_COMPARE(window->geometry(), QRect(60, 50, 620, 430));
    // Shares that no layout gives by itself.
    view()->setSplits({150, 350}, {50, 250});
    // Lets pending layout work finish before the sizes are read back. Those sizes, not the ones
    // asked for, are what the second window is compared with.
    QCoreApplication::processEvents();
    const Sizes poem = view()->poemSplit();
    const Sizes notes = view()->notesSplit();
    // Guards the test itself: with the shares asked for, 150 * 2 is below 350 and 50 * 3 below
    // 250. An even split would fail here and could not pass for a restored one.
    QVERIFY2(poem.at(0) * 2 < poem.at(1) && notes.at(0) * 3 < notes.at(1),
             qPrintable(QStringLiteral("%1 %2").arg(poem.at(0)).arg(notes.at(0))));
    entry(QStringLiteral("繁體"))->trigger();
    entry(QStringLiteral("竖排"))->trigger();
    view()->zoomIn();
    view()->zoomIn();
    QVERIFY(window->close());

    buildExposed();
    QVERIFY(!window->isMaximized());
    QCOMPARE(window->geometry(), QRect(60, 50, 620, 430));
    QCOMPARE(view()->poemSplit(), poem);
    QCOMPARE(view()->notesSplit(), notes);
    QCOMPARE(browser->displayScript()->script(), DisplayScript::Traditional);
    QVERIFY(entry(QStringLiteral("繁體"))->isChecked());
    // 竖排 as left: the page down in view.
    QVERIFY(entry(QStringLiteral("竖排"))->isChecked());
    QVERIFY(!entry(QStringLiteral("横排"))->isChecked());
    QVERIFY(view()->isVertical());
    QVERIFY(browser->findChild<QWidget *>(QStringLiteral("verticalPage"))->isVisible());
    QVERIFY(!browser->findChild<QWidget *>(QStringLiteral("poemPage"))->isVisible());
    // The database holds 苏轼, so this shows that the list was filled in the restored script and not
    // just that the menu entry is checked.
    QCOMPARE(Fixture::box(*browser, "poet")->currentText(), QStringLiteral("蘇軾"));
    QCOMPARE(view()->zoomStep(), 2);
    // Two steps are 125 %, so 10 points become 12.5; the memo is checked here.
    QCOMPARE(panes(browser).at(1)->font().pointSizeF(), browser->font().pointSize() * 1.25);
}

void TestWindow::maximizedAsLeft()
{
    buildExposed();
    window->showNormal();
    // Set while the window is normal, so that this is the place to return to once it has been
    // maximized.
    window->setGeometry(QRect(60, 50, 620, 430));
    QTRY_VERIFY(!window->isMaximized());
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    QVERIFY(window->close());

    buildExposed();
    QVERIFY(window->isMaximized());
    // Leaving maximized goes back to where the reader had put it.
    window->showNormal();
    QTRY_COMPARE(window->geometry(), QRect(60, 50, 620, 430));
}

void TestWindow::damagedFile_data()
{
    // The bytes of the settings file, except for "larger", which is a signal to damagedFile() and
    // never written.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<int>("zoomStep");

    const QByteArray head = "[window]\n";
    QTest::newRow("geometry garbage") << head + "geometry=@ByteArray(nonsense)\n" << true << 0;
    // Begins as saveGeometry's own bytes do, which is all that restoreGeometry checks.
    QTest::newRow("geometry cut short")
        << head + "geometry=@ByteArray(\\x1\\xd9\\xd0\\xcb\\0\\x3\\0\\0garbage)\n"
        << true << 0;
    QTest::newRow("geometry as text") << head + "geometry=800x600+0+0\nstate=docked\n" << true << 0;
    // Expects a normal window, since the one that saves this file is closed unmaximized.
    QTest::newRow("from a larger screen") << QByteArray("larger") << false << 0;
    // An impossible zoom is dropped, not brought to the nearest limit: the step expected is 0, not
    // PaneZoom::maxStep.
    QTest::newRow("zoom of 1000, splits of nothing")
        << head + "zoomStep=1000\npoemSplit=a, b\nnotesSplit=-1\nscript=\\0\n"
        << true << 0;
    // 99999999999 does not fit a 32-bit int, and the notes' first pane is 0 wide; the check on
    // sizes below wants each pane above 0.
    QTest::newRow("a pane of less than nothing")
        << head + "poemSplit=-5, 99999999999\nnotesSplit=0, 300\n"
        << true << 0;
}

void TestWindow::damagedFile()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, maximized);
    QFETCH(int, zoomStep);

    if (text == "larger") {
        // Left far out on a screen this machine does not have.
        buildExposed();
        window->showNormal();
        window->setGeometry(QRect(5000, 4000, 3000, 2000));
        QTRY_COMPARE(window->geometry().topLeft(), QPoint(5000, 4000));
        QVERIFY(window->close());
        destroyWindow();
    } else {
        // Written before the window is built, so that the window starts from the damaged text.
        TestFiles::write(WindowSettings::path(), text);
    }

    buildExposed();
    QVERIFY(window->isVisible());
    QCOMPARE(window->isMaximized(), maximized);
    // The window must land on a screen that exists; the message gives its position and size if it
    // does not.
    QVERIFY2(WindowSettings::isReachable(window->geometry(), screens()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window->geometry().x())
                            .arg(window->geometry().y())
                            .arg(window->geometry().width())
                            .arg(window->geometry().height())));
    QCOMPARE(view()->zoomStep(), zoomStep);
    QCOMPARE(browser->displayScript()->script(), DisplayScript::Stored);
    // Every pane can be seen.
    for (int size : view()->poemSplit() + view()->notesSplit())
        QVERIFY(size > 0);
    // Closed again, the file is whole once more.
    QVERIFY(window->close());
    // Reads the file again without a window: after zoomStep=1000 it must hold 0.
    QCOMPARE(WindowSettings::load().zoomStep, zoomStep);
}

// 查看 → 底本 and the handout's choices, as the window was left.
void TestWindow::baseTextAndHandoutAsLeft()
{
    buildExposed();
    auto *menu = window->findChild<QMenu *>(QStringLiteral("baseTextMenu"));
    QVERIFY(menu);
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << a->text();
    QCOMPARE(texts, (QStringList{"全集本", "选本"}));
    auto *corpus = window->findChild<QAction *>(QStringLiteral("corpusText"));
    auto *anthology = window->findChild<QAction *>(QStringLiteral("anthologyText"));
    QVERIFY(corpus && anthology);
    QVERIFY(corpus->isChecked());
    QCOMPARE(view()->baseText(), BaseText::Choice::Corpus);
    anthology->trigger();
    // The two entries exclude each other: choosing one has to uncheck the other.
    QVERIFY(!corpus->isChecked());
    QCOMPARE(view()->baseText(), BaseText::Choice::Anthology);
    HandoutOptions chosen;
    chosen.tags = true;
    chosen.onePage = false;
    browser->exporter()->setHandout(chosen);
    QVERIFY(window->close());

    buildExposed();
    QVERIFY(window->findChild<QAction *>(QStringLiteral("anthologyText"))->isChecked());
    QCOMPARE(view()->baseText(), BaseText::Choice::Anthology);
    // Compares the options as a whole, not only the two set above.
    QVERIFY(browser->exporter()->handout() == chosen);
    // The restored choice must not be stuck: the reader can still switch back.
    window->findChild<QAction *>(QStringLiteral("corpusText"))->trigger();
    QCOMPARE(view()->baseText(), BaseText::Choice::Corpus);
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
