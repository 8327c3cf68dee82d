/*
 * Builds the window's menu bar and its tool bar once, from the constructor, out of actions made
 * beforehand. The navigation actions go into both a menu and the tool bar as the same QAction, so
 * enabling or renaming one shows in both places. Only 退出 is connected to a command here; the three
 * 帮助 entries are made here but left in public members for the caller to connect. Two menus are
 * added empty and reached the same way.
 */
#include "mainwindow/WindowMenus.h"

#include "mainwindow/ScriptActions.h"
#include "mainwindow/WindowActions.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

// The action pointers are read here and added at once, so they must already be set; an action
// created later would not appear. The scripts pointer must not be null.
WindowMenus::WindowMenus(QMainWindow *window, const WindowActions &actions, ScriptActions *scripts)
{
    createMenus(window, actions, scripts);
    createToolBar(window, actions);
}

void WindowMenus::createMenus(QMainWindow *window, const WindowActions &a, ScriptActions *scripts)
{
    QMenuBar *bar = window->menuBar();
    QMenu *systemMenu = bar->addMenu(tr("系统(&S)"));
    systemMenu->addAction(a.importAction);
    systemMenu->addAction(a.rebuildSearchAction);
    systemMenu->addSeparator();
    systemMenu->addAction(a.educeAction);
    systemMenu->addAction(a.printAction);
    systemMenu->addAction(a.pdfAction);
    systemMenu->addSeparator();
    QAction *quit = systemMenu->addAction(tr("退出(&Q)"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Closing the windows gives each its close event, which it can refuse; by Qt's default the
    // program ends once the last one has closed.
    QObject::connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    QMenu *recordMenu = bar->addMenu(tr("记录(&R)"));
    recordMenu->addActions(
        {a.recordFirstAction, a.recordPrevAction, a.recordNextAction, a.recordLastAction});
    recordMenu->addSeparator();
    recordMenu->addActions({a.recordRandomAction, a.recordNumberAction});

    QMenu *historyMenu = bar->addMenu(tr("历史(&I)"));
    historyMenu->addActions({a.historyPrevAction, a.historyNextAction, a.historyListAction});
    historyMenu->addSeparator();
    historyMenu->addAction(a.clearHistoryAction);

    // Created empty at this point because a menu's place in the bar follows the order of the
    // addMenu calls.
    bookmarkMenu = bar->addMenu(tr("书签(&B)"));
    selectionMenu = bar->addMenu(tr("选本(&A)"));

    QMenu *viewMenu = bar->addMenu(tr("查看(&V)"));
    viewMenu->addActions(scripts->actions());
    viewMenu->addSeparator();
    viewMenu->addActions({a.zoomInAction, a.zoomOutAction, a.zoomResetAction});
    viewMenu->addSeparator();
    viewMenu->addActions({a.acrossAction, a.downAction});
    QMenu *baseMenu = viewMenu->addMenu(tr("底本"));
    baseMenu->setObjectName(QStringLiteral("baseTextMenu"));
    // The entry seen in 查看 is the submenu's menuAction, so the tips belong on that and not on the
    // QMenu.
    baseMenu->menuAction()->setStatusTip(tr("诗页、打印与 PDF 用全集本还是选本的诗文"));
    baseMenu->menuAction()->setToolTip(baseMenu->menuAction()->statusTip());
    baseMenu->addActions({a.corpusTextAction, a.anthologyTextAction});
    viewMenu->addSeparator();
    viewMenu->addActions({a.editPoemAction, a.noteAction});
    viewMenu->addSeparator();
    viewMenu->addActions({a.toneMarksAction, a.pinyinAction, a.toneLegendAction, a.tunePageAction});
    viewMenu->addSeparator();
    viewMenu->addAction(a.concordanceAction);
    viewMenu->addSeparator();
    viewMenu->addAction(a.readAloudAction);
    // A script that cannot be chosen says why in its tip, which a menu hides by default.
    viewMenu->setToolTipsVisible(true);
    // Emitted at each opening, before the menu is displayed, so the reader sees the state this
    // check leaves.
    QObject::connect(viewMenu, &QMenu::aboutToShow, scripts, &ScriptActions::checkScripts);

    QMenu *toolsMenu = bar->addMenu(tr("工具(&T)"));
    toolsMenu->addAction(a.verseDeskAction);

    QMenu *helpMenu = bar->addMenu(tr("帮助(&H)"));
    // F1 stays on 关于, as it always was.
    manualItem = helpMenu->addAction(tr("使用说明(&M)"));
    manualItem->setObjectName(QStringLiteral("manual"));
    manualItem->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    aboutItem = helpMenu->addAction(tr("关于(&A)"));
    aboutItem->setShortcut(QKeySequence(Qt::Key_F1));
    aboutQtItem = helpMenu->addAction(tr("关于Qt(&Q)"));
}

void WindowMenus::createToolBar(QMainWindow *window, const WindowActions &a)
{
    // The window is the parent and deletes the tool bar; the member is only a pointer to it.
    toolBar = new QToolBar(tr("工具条"), window);
    // QMainWindow's saveState and restoreState recognise a tool bar by its object name: renaming
    // it would lose the saved position.
    toolBar->setObjectName(QStringLiteral("Tool Bar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    window->addToolBar(toolBar);
    toolBar->addActions(
        {a.recordFirstAction, a.recordPrevAction, a.recordNextAction, a.recordLastAction});
    toolBar->addSeparator();
    toolBar->addActions({a.historyPrevAction, a.historyNextAction});
    // Divides the history buttons from what is appended later.
    toolBar->addSeparator();
}
