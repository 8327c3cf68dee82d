// The main window's parts on their own, with no database and no browser: the status
// labels and the server-away message, the bookmark menu in the display script, the zoom
// commands' reach, and the menus and tool bar in their order.
#include "browser/PaneZoom.h"
#include "mainwindow/BookmarkMenu.h"
#include "mainwindow/ScriptActions.h"
#include "mainwindow/StatusLabels.h"
#include "mainwindow/WindowActions.h"
#include "mainwindow/WindowMenus.h"
#include "reader/ReaderCore.h"
#include "text/DisplayScript.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

// Checks the window's parts one at a time, each built on a bare widget and, where text changes
// form, a DisplayScript of its own. Calls such as poemCount() or databaseError() stand in for the
// reader's signals, and the test then reads back what the labels, menus or actions show. Cases
// with several inputs take them from the matching _data slot, whose rows each run the test body
// once. No state passes from one test to the next.
class TestWindowParts : public QObject
{
    Q_OBJECT

private slots:
    void statusLabels();
    void serverAway_data();
    void serverAway();
    void bookmarksInScript();
    void zoomReach_data();
    void zoomReach();
    void menuOrder();

private:
    // Turns a menu's entries into strings that can be compared in one go. A separator has no text
    // of its own, so it becomes "-", which lets the expected lists fix where separators stand.
    // Mnemonics stay in the text, as in 系统(&S).
    static QStringList texts(const QList<QAction *> &actions);
};

QStringList TestWindowParts::texts(const QList<QAction *> &actions)
{
    QStringList shown;
    for (const QAction *a : actions)
        shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return shown;
}

void TestWindowParts::statusLabels()
{
    QStatusBar bar;
    DisplayScript script;
    StatusLabels status(&bar, &script, nullptr);
    // Reads the labels afresh at each call, in the order in which the bar holds them, so index 0
    // is the number of poems, 1 the current poem and 2 the poet.
    const auto labels = [&bar] {
        QStringList shown;
        for (const QLabel *label : bar.findChildren<QLabel *>())
            shown << label->text();
        return shown;
    };
    // The three labels exist from the start and are empty until a number arrives.
    QCOMPARE(labels(), QStringList({QString(), QString(), QString()}));
    status.poemCount(3);
    status.poemIndex(2);
    status.poetCount(QStringLiteral("李白"), 1);
    QCOMPARE(labels(),
             QStringList({QStringLiteral("共3首作品"), QStringLiteral("当前为总第2首"),
                          QStringLiteral("李白的作品共1首")}));
    // The poet's name as stored, shown again in the script chosen later.
    QVERIFY(script.setScript(DisplayScript::Traditional));
    // 李白 is written alike in both scripts, so the text stays equal here; 苏轼 below is the name
    // whose characters change.
    QCOMPARE(labels().at(2), QStringLiteral("李白的作品共1首"));
    status.poetCount(QStringLiteral("苏轼"), 2);
    QCOMPARE(labels().at(2), QStringLiteral("蘇軾的作品共2首"));
    // Zero stands for no current poem: the label empties instead of reading 当前为总第0首.
    status.poemIndex(0);
    QCOMPARE(labels().at(1), QString());
}

void TestWindowParts::serverAway_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("afterAnswer");

    // QString() compares equal to the empty currentMessage() of a cleared bar. The second row
    // expects its own message back, so an answer must not wipe it.
    QTest::newRow("no answer") << ReaderCore::noAnswer() << QString();
    const QString notSaved = QStringLiteral("书签未能保存，请稍后再试。");
    QTest::newRow("not saved") << notSaved << notSaved;
}

// Only the message that says the server did not answer goes once it answers.
void TestWindowParts::serverAway()
{
    QFETCH(QString, message);
    QFETCH(QString, afterAnswer);

    QStatusBar bar;
    DisplayScript script;
    StatusLabels status(&bar, &script, nullptr);
    // The message must be on show before databaseAnswered() is called, since what happens then
    // depends on which message it is.
    status.databaseError(message);
    QCOMPARE(bar.currentMessage(), message);
    status.databaseAnswered();
    QCOMPARE(bar.currentMessage(), afterAnswer);
}

void TestWindowParts::bookmarksInScript()
{
    QMenu menu;
    DisplayScript script;
    QAction add(QStringLiteral("添加书签(&A)"));
    // Declared after the menu, the script and the action it is given, so it is destroyed before
    // them.
    BookmarkMenu bookmarks(&menu, {&add}, &script, nullptr);
    QSignalSpy selected(&bookmarks, &BookmarkMenu::selected);
    QCOMPARE(texts(menu.actions()), QStringList({QStringLiteral("添加书签(&A)"), "-"}));

    const Bookmark stored(QStringLiteral("C"), QStringLiteral("0001"), QStringLiteral("0002"),
                          QStringLiteral("宋-苏轼-水调歌头 & 序"));
    // The stored title holds a single &, which QMenu would take as a mnemonic mark, so the entry
    // shows it doubled. The separator keeps the bookmarks apart from the fixed command above them.
    bookmarks.setBookmarks({stored});
    QCOMPARE(texts(menu.actions()),
             QStringList(
                 {QStringLiteral("添加书签(&A)"), "-", QStringLiteral("宋-苏轼-水调歌头 && 序")}));
    QVERIFY(script.setScript(DisplayScript::Traditional));
    // A deletion queued with deleteLater() waits for the event loop, and none runs between these
    // statements. Delivering it here keeps entries due for deletion out of the list compared next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(texts(menu.actions()),
             QStringList(
                 {QStringLiteral("添加书签(&A)"), "-", QStringLiteral("宋-蘇軾-水調歌頭 && 序")}));
    // What travels is the bookmark as stored, never the text shown.
    menu.actions().last()->trigger();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).value<Bookmark>(), stored);
    // The fixed command shares the menu with the bookmarks but must not be announced as a chosen
    // one, so the count stays at 1.
    add.trigger();
    QCOMPARE(selected.size(), 1);
}

void TestWindowParts::zoomReach_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("in");
    QTest::addColumn<bool>("out");

    // At a limit only the command leading back into the range stays enabled: at minStep one can
    // zoom in but not out, at maxStep the reverse.
    QTest::newRow("smallest") << PaneZoom::minStep << true << false;
    QTest::newRow("as made") << 0 << true << true;
    QTest::newRow("largest") << PaneZoom::maxStep << false << true;
}

void TestWindowParts::zoomReach()
{
    QFETCH(int, step);
    QFETCH(bool, in);
    QFETCH(bool, out);

    QMainWindow window;
    WindowActions actions(&window);
    actions.showZoomStep(step);
    QCOMPARE(actions.zoomInAction->isEnabled(), in);
    QCOMPARE(actions.zoomOutAction->isEnabled(), out);
    // Reset is expected to stay enabled in every row, step 0 included.
    QVERIFY(actions.zoomResetAction->isEnabled());
}

void TestWindowParts::menuOrder()
{
    QMainWindow window;
    DisplayScript script;
    WindowActions actions(&window);
    const WindowMenus menus(&window, actions, new ScriptActions(&script, &window));
    QCOMPARE(texts(window.menuBar()->actions()),
             QStringList({QStringLiteral("系统(&S)"), QStringLiteral("记录(&R)"),
                          QStringLiteral("历史(&I)"), QStringLiteral("书签(&B)"),
                          QStringLiteral("选本(&A)"), QStringLiteral("查看(&V)"),
                          QStringLiteral("工具(&T)"), QStringLiteral("帮助(&H)")}));
    // The bookmark menu is BookmarkMenu's to fill, 选本 SelectionMenu's.
    QVERIFY(menus.bookmarkMenu->actions().isEmpty());
    QVERIFY(menus.selectionMenu->actions().isEmpty());
    // QMainWindow's saveState() and restoreState() know a tool bar by its object name, so a
    // changed name would not match a state saved under the old one.
    QCOMPARE(menus.toolBar->objectName(), QStringLiteral("Tool Bar"));
    // The entries at 4 and 7 are taken from the bar itself, so the comparison fixes the length of
    // eight and the places of the six commands around them.
    QCOMPARE(menus.toolBar->actions(),
             QList<QAction *>({actions.recordFirstAction, actions.recordPrevAction,
                               actions.recordNextAction, actions.recordLastAction,
                               menus.toolBar->actions().at(4), actions.historyPrevAction,
                               actions.historyNextAction, menus.toolBar->actions().at(7)}));
    QVERIFY(menus.toolBar->actions().at(4)->isSeparator());
    // Index 5 is 查看, counting from zero in the list above. Only its first four entries are
    // compared, so what follows the separator may change freely.
    QCOMPARE(
        texts(window.menuBar()->actions().at(5)->menu()->actions().mid(0, 4)),
        QStringList({QStringLiteral("原文"), QStringLiteral("简体"), QStringLiteral("繁體"), "-"}));
    // 工具 holds the writing desk.
    QCOMPARE(window.menuBar()->actions().at(6)->menu()->actions(),
             QList<QAction *>{actions.verseDeskAction});
    QCOMPARE(actions.verseDeskAction->objectName(), QStringLiteral("verseDeskAction"));
    // Searched for wherever the focus is, so the window holds them itself.
    QCOMPARE(window.actions(),
             QList<QAction *>(
                 {actions.findAction, actions.nextResultAction, actions.previousResultAction}));
}

// Widgets need a QApplication, which QTEST_MAIN creates when Qt Widgets is in use.
QTEST_MAIN(TestWindowParts)
#include "tst_windowparts.moc"
