/*
 * Makes the window's actions with their texts, tips, shortcuts and starting marks. None is
 * connected to a command here; that is left to the code that uses them. Each is a child of the
 * window or of a group the window owns, so Qt deletes them with the window. Once they are made,
 * showZoomStep and disableStepping change which of them can be used.
 */
#include "mainwindow/WindowActions.h"

#include "browser/PaneZoom.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QPixmap>

// The actions are all made here, before showZoomStep or disableStepping can be called, as both use
// the pointers unchecked.
WindowActions::WindowActions(QMainWindow *mainWindow) : QObject(mainWindow), window(mainWindow)
{
    createSystemActions();
    createReadingActions();
    createViewActions();
    createSearchActions();
}

// The name goes in without folder or suffix: "first" gives ":/lumo/img/first.xpm".
QString WindowActions::iconPath(const QString &name)
{
    // Never a file of the working directory: whoever can write there would choose what
    // the window decodes (an image of 60000 × 60000 pixels, say).
    return QStringLiteral(":/lumo/img/") + name + QStringLiteral(".xpm");
}

// The description comes first and the menu text second, the reverse of newTipped. Both are
// strings, so a swap still compiles and puts the description in the menu.
QAction *WindowActions::newAction(const QString &description, const QString &menuText,
                                  const QString &icon)
{
    auto *action = new QAction(menuText, window);
    action->setToolTip(description);
    action->setStatusTip(description);
    // Without a name no icon is set, as for 乱翻书.
    if (!icon.isEmpty())
        action->setIcon(QIcon(QPixmap(iconPath(icon))));
    return action;
}

QAction *WindowActions::newTipped(const QString &menuText, const QString &description)
{
    auto *action = new QAction(menuText, window);
    action->setStatusTip(description);
    action->setToolTip(description);
    return action;
}

void WindowActions::createSystemActions()
{
    importAction = newTipped(tr("导入诗库…"), tr("导入 chinese-poetry 诗库"));
    rebuildSearchAction = newTipped(tr("重建搜索索引…"), tr("从诗库重新建立搜索索引"));
    educeAction = newAction(tr("导出到文件"), tr("导出(&E)"));
    printAction = newTipped(tr("打印(&P)…"), tr("打印诗页、注释与作者简介"));
    // Being a child of the window does not make a shortcut work: the action must also be added to
    // a widget, such as a menu of the window.
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    pdfAction = newTipped(tr("导出为 PDF…"), tr("把诗页、注释与作者简介存为 PDF 文件"));
}

void WindowActions::createReadingActions()
{
    recordFirstAction = newAction(tr("第一首记录"), tr("第一首(&F)"), QStringLiteral("first"));
    recordPrevAction = newAction(tr("上一首记录"), tr("上一首(&P)"), QStringLiteral("prev"));
    recordNextAction = newAction(tr("下一首记录"), tr("下一首(&N)"), QStringLiteral("next"));
    recordLastAction = newAction(tr("最后一首记录"), tr("最后一首(&L)"), QStringLiteral("last"));
    recordRandomAction = newAction(tr("乱翻书"), tr("乱翻书"));
    recordNumberAction = newAction(tr("第...首"), tr("第...首"));

    historyPrevAction = newAction(tr("上一首历史记录"), tr("上一首(&P)"), QStringLiteral("hprev"));
    historyNextAction = newAction(tr("下一首历史记录"), tr("下一首(&N)"), QStringLiteral("hnext"));
    clearHistoryAction = newAction(tr("清空历史记录"), tr("清空历史记录(&C)"));
    historyListAction = newTipped(tr("阅读记录…"), tr("按时间列出读过的作品，最近的在前"));
    historyListAction->setObjectName(QStringLiteral("historyList"));

    addBookmarkAction = newAction(tr("添加书签"), tr("添加书签(&A)"));
    modifyBookmarkAction = newAction(tr("修改书签"), tr("修改书签(&M)"));
    clearBookmarkAction = newAction(tr("清空书签"), tr("清空书签(&C)"));
}

void WindowActions::createViewActions()
{
    zoomInAction = newAction(tr("放大三栏文字"), tr("放大"));
    // setShortcuts takes all the bindings the platform has for the standard key, where setShortcut
    // would keep one.
    zoomInAction->setShortcuts(QKeySequence::ZoomIn);
    zoomOutAction = newAction(tr("缩小三栏文字"), tr("缩小"));
    zoomOutAction->setShortcuts(QKeySequence::ZoomOut);
    zoomResetAction = newAction(tr("三栏文字恢复原始大小"), tr("原始大小"));
    zoomResetAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));

    // The page across (横排) or down (竖排).
    auto *direction = new QActionGroup(window);
    // An action made with the group as its parent joins it, and checking one then unchecks the
    // other. The group checks none by itself, so the starting choice is marked below.
    direction->setExclusive(true);
    acrossAction = new QAction(tr("横排"), direction);
    acrossAction->setCheckable(true);
    acrossAction->setChecked(true);
    acrossAction->setStatusTip(tr("诗页横排，从左到右"));
    downAction = new QAction(tr("竖排"), direction);
    downAction->setCheckable(true);
    downAction->setStatusTip(tr("诗页竖排，从上到下、从右到左"));

    // Which text of a poem the page shows; the poem pane keeps the collection's.
    auto *base = new QActionGroup(window);
    base->setExclusive(true);
    corpusTextAction = new QAction(tr("全集本"), base);
    corpusTextAction->setObjectName(QStringLiteral("corpusText"));
    corpusTextAction->setCheckable(true);
    corpusTextAction->setChecked(true);
    corpusTextAction->setStatusTip(tr("诗页显示全集中的诗文"));
    anthologyTextAction = new QAction(tr("选本"), base);
    anthologyTextAction->setObjectName(QStringLiteral("anthologyText"));
    anthologyTextAction->setCheckable(true);
    anthologyTextAction->setStatusTip(tr("有选本文字的诗，诗页显示选本的诗文"));

    // The page reads the poem; this shows the editable text in its place.
    editPoemAction = newTipped(tr("编辑诗文"), tr("在诗页的位置显示可编辑的诗文"));
    editPoemAction->setCheckable(true);
    // The reader's own note on the poem on show, also in the page's context menu.
    noteAction = newTipped(tr("批注…"), tr("为这首作品写下自己的批注"));
    noteAction->setObjectName(QStringLiteral("editNote"));

    toneMarksAction =
        newTipped(tr("标注平仄"), tr("在诗页每字之下标注平仄、韵脚，并检查近体诗的格律"));
    toneMarksAction->setObjectName(QStringLiteral("toneMarks"));
    // In no group, unlike the two pairs above, so tone marks and pinyin can be on together.
    toneMarksAction->setCheckable(true);
    pinyinAction =
        newTipped(tr("标注拼音"), tr("在诗页每字之上（竖排时在其右）标注拼音，近体诗依格律取律读"));
    pinyinAction->setObjectName(QStringLiteral("pinyin"));
    pinyinAction->setCheckable(true);
    toneLegendAction = newTipped(tr("平仄图例…"), tr("诗页所标平仄各记号的含义"));
    toneLegendAction->setObjectName(QStringLiteral("toneLegend"));
    tunePageAction = newTipped(tr("词谱…"), tr("词调的各体、平仄与韵脚，由诗库中同调之词统计而得"));
    tunePageAction->setObjectName(QStringLiteral("tunes"));
    concordanceAction = newTipped(
        tr("用例(&U)"), tr("当前搜索的首个词在全部作品中的用例：按朝代、诗人统计，逐条列出上下文"));
    concordanceAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    // ReadAloud keeps the tip it finds when it is constructed as the one to restore, so the tip
    // must be set before that. No shortcut is given here: ReadAloud sets Escape while it reads and
    // removes it afterwards.
    readAloudAction = newTipped(
        tr("朗读"), tr("逐行朗读诗页上的诗，标出正读的一行；再按一次、换一首诗或按 Esc 停止"));
    readAloudAction->setObjectName(QStringLiteral("readAloud"));
    readAloudAction->setCheckable(true);
    verseDeskAction = newTipped(tr("格律检测…"),
                                tr("检测自己写的诗词：平仄、韵脚与格律，对照诗库中同体、同调之作"));
    // Differs from "verseDesk", the name under which SystemCommands looks for the desk itself.
    verseDeskAction->setObjectName(QStringLiteral("verseDeskAction"));
}

void WindowActions::createSearchActions()
{
    // Made directly, not through newTipped, so only the status tip is set and Qt takes the tooltip
    // from the text.
    findAction = new QAction(tr("搜索"), window);
    findAction->setShortcuts(QKeySequence::Find);
    findAction->setStatusTip(tr("在全部作品中搜索"));
    // The window's own: its shortcut works wherever the focus is.
    window->addAction(findAction);
    // Through the results without the dock: the window's own, as the search is.
    nextResultAction = new QAction(tr("下一个搜索结果"), window);
    nextResultAction->setObjectName(QStringLiteral("nextResult"));
    nextResultAction->setShortcut(QKeySequence(Qt::Key_F3));
    nextResultAction->setStatusTip(tr("打开搜索结果中的下一首"));
    window->addAction(nextResultAction);
    previousResultAction = new QAction(tr("上一个搜索结果"), window);
    previousResultAction->setObjectName(QStringLiteral("previousResult"));
    previousResultAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    previousResultAction->setStatusTip(tr("打开搜索结果中的上一首"));
    window->addAction(previousResultAction);
}

void WindowActions::showZoomStep(int step)
{
    // At maxStep zooming in goes off, at minStep zooming out; a step between them leaves both on.
    // This has to be called after each change of step, as it also switches back on what an end had
    // switched off.
    zoomInAction->setEnabled(step < PaneZoom::maxStep);
    zoomOutAction->setEnabled(step > PaneZoom::minStep);
}

void WindowActions::disableStepping()
{
    // The random and numbered choices go off together with the stepping, and so do the history
    // commands; the bookmark commands keep their state. This only switches off, so a caller that
    // wants them back must enable each action itself.
    for (QAction *action : {recordFirstAction, recordPrevAction, recordNextAction, recordLastAction,
                            recordRandomAction, recordNumberAction, historyPrevAction,
                            historyNextAction, clearHistoryAction, historyListAction})
        action->setEnabled(false);
}
