#include "mainwindow/LumoMainWindow.h"

#include "browser/LumoWidget.h"
#include "browser/PaneZoom.h"
#include "browser/SearchResultModel.h"
#include "db/SearchIndex.h"
#include "db/SearchIndexCheck.h"
#include "dialogs/PoetryImport.h"
#include "mainwindow/EmptyNotice.h"
#include "mainwindow/SearchDock.h"
#include "mainwindow/SearchField.h"
#include "mainwindow/WindowSettings.h"
#include "text/SearchText.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QStringList>
#include <QToolBar>

LumoMainWindow::LumoMainWindow(std::unique_ptr<ReaderCore> core, QWidget *parent, const char *name)
    : QMainWindow(parent, Qt::Window)
{
    setObjectName(QLatin1String(name));
    bookmarkMenu = nullptr;

    setWindowIcon(QIcon(QPixmap(iconPath(QStringLiteral("poems")))));
    setWindowTitle(tr("Lumo Qt版"));

    browser = new LumoWidget(std::move(core), this, "Lumo Widget");

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    createSearchDock();
    notice = new EmptyNotice(this, importAction);

    connect(browser, &LumoWidget::poemCount, this, &LumoMainWindow::poemCount);
    connect(browser, &LumoWidget::poetCount, this, &LumoMainWindow::poetCount);
    connect(browser, &LumoWidget::poemIndex, this, &LumoMainWindow::poemIndex);
    connect(browser, &LumoWidget::bookmarkChanged, this, &LumoMainWindow::bookmarkChanged);
    connect(browser, &LumoWidget::databaseError, this, &LumoMainWindow::databaseError);
    connect(this, &LumoMainWindow::selectBookmark, browser, &LumoWidget::selectBookmark);
    connect(browser->displayScript(), &DisplayScript::changed, this, &LumoMainWindow::showScript);
    connect(browser, &LumoWidget::zoomChanged, this, &LumoMainWindow::zoomChanged);

    // The script and the text size as the window was left, before anything is shown.
    const WindowSettings kept = WindowSettings::load();
    browser->displayScript()->setScript(kept.script);
    browser->setZoomStep(kept.zoomStep);
    zoomChanged(browser->zoomStep());
    browser->setSplits(kept.poemSplit, kept.notesSplit);

    // Everything initialize() reports must find its receiver already connected.
    browser->initialize();

    setFocusProxy(browser);
    setCentralWidget(browser);
    notice->cover(browser);
    if (!browser->isConnected()) {
        notice->showUnconnected();
        // Nothing to step through: the record and history commands stay off.
        for (QAction *action : {recordFirstAction, recordPrevAction, recordNextAction,
                                recordLastAction, recordRandomAction, recordNumberAction,
                                historyPrevAction, historyNextAction, clearHistoryAction})
            action->setEnabled(false);
    }
    restoreWindow(kept);
    // Its place is kept with the window's state, not its visibility: results of a search
    // in an earlier run are gone.
    searchDock->hide();
    checkSearch();
}

void LumoMainWindow::restoreWindow(const WindowSettings &kept)
{
    restoreState(kept.state);
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    // restoreGeometry() moves a window from a larger screen onto this one; a window still
    // out of reach, or none kept, opens maximized, as it always did before it had a file.
    if (!kept.geometry.isEmpty() && restoreGeometry(kept.geometry)
        && WindowSettings::isReachable(normalGeometry().isValid() ? normalGeometry() : geometry(),
                                       screens)) {
        show();
        return;
    }
    setWindowState(Qt::WindowNoState);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // Where it goes when the reader leaves maximized.
        const QRect area = screen->availableGeometry();
        setGeometry(area.adjusted(area.width() / 8, area.height() / 8, -area.width() / 8,
                                  -area.height() / 8));
    }
    showMaximized();
}

void LumoMainWindow::saveWindow()
{
    // Starting from what the file holds keeps the splits of a window whose browser has no
    // panes (no database).
    WindowSettings s = WindowSettings::load();
    s.geometry = saveGeometry();
    s.state = saveState();
    if (!browser->poemSplit().isEmpty())
        s.poemSplit = browser->poemSplit();
    if (!browser->notesSplit().isEmpty())
        s.notesSplit = browser->notesSplit();
    s.script = browser->displayScript()->script();
    s.zoomStep = browser->zoomStep();
    s.save();
}

void LumoMainWindow::closeEvent(QCloseEvent *event)
{
    saveWindow();
    QMainWindow::closeEvent(event);
}

void LumoMainWindow::createActions()
{
    importAction = new QAction(tr("导入诗库…"), this);
    importAction->setToolTip(tr("导入 chinese-poetry 诗库"));
    importAction->setStatusTip(importAction->toolTip());
    connect(importAction, &QAction::triggered, this, &LumoMainWindow::importPoetry);

    educeAction = newAction(tr("导出到文件"), tr("导出(&E)"), &LumoWidget::educe);

    recordFirstAction = newAction(tr("第一首记录"), tr("第一首(&F)"), &LumoWidget::recordFirst,
                                  &LumoWidget::recordFirstEnabled, QStringLiteral("first"));
    recordPrevAction = newAction(tr("上一首记录"), tr("上一首(&P)"), &LumoWidget::recordPrev,
                                 &LumoWidget::recordPrevEnabled, QStringLiteral("prev"));
    recordNextAction = newAction(tr("下一首记录"), tr("下一首(&N)"), &LumoWidget::recordNext,
                                 &LumoWidget::recordNextEnabled, QStringLiteral("next"));
    recordLastAction = newAction(tr("最后一首记录"), tr("最后一首条(&L)"), &LumoWidget::recordLast,
                                 &LumoWidget::recordLastEnabled, QStringLiteral("last"));
    recordRandomAction = newAction(tr("乱翻书"), tr("乱翻书"), &LumoWidget::recordRandom);
    recordNumberAction = newAction(tr("第...首"), tr("第...首"), &LumoWidget::recordNumber);

    historyPrevAction = newAction(tr("上一首历史记录"), tr("上一首(&P)"), &LumoWidget::historyPrev,
                                  &LumoWidget::historyPrevEnabled, QStringLiteral("hprev"));
    historyNextAction = newAction(tr("下一首历史记录"), tr("下一首(&N)"), &LumoWidget::historyNext,
                                  &LumoWidget::historyNextEnabled, QStringLiteral("hnext"));
    clearHistoryAction =
        newAction(tr("清空历史记录"), tr("清空历史记录(&C)"), &LumoWidget::clearHistory);

    addBookmarkAction = newAction(tr("添加书签"), tr("添加书签(&A)"), &LumoWidget::addBookmark);
    modifyBookmarkAction =
        newAction(tr("修改书签"), tr("修改书签(&M)"), &LumoWidget::modifyBookmark);
    clearBookmarkAction = newAction(tr("清空书签"), tr("清空书签(&C)"), &LumoWidget::clearBookmark);

    scriptGroup = new QActionGroup(this);
    scriptGroup->setExclusive(true);
    storedScriptAction = newScriptAction(tr("原文"), tr("按诗库原文显示"), DisplayScript::Stored);
    simplifiedScriptAction =
        newScriptAction(tr("简体"), tr("以简体字显示"), DisplayScript::Simplified);
    traditionalScriptAction =
        newScriptAction(tr("繁體"), tr("以繁體字顯示"), DisplayScript::Traditional);
    showScript(browser->displayScript()->script());

    zoomInAction = newAction(tr("放大三栏文字"), tr("放大"), &LumoWidget::zoomIn);
    zoomInAction->setShortcuts(QKeySequence::ZoomIn);
    zoomOutAction = newAction(tr("缩小三栏文字"), tr("缩小"), &LumoWidget::zoomOut);
    zoomOutAction->setShortcuts(QKeySequence::ZoomOut);
    zoomResetAction = newAction(tr("三栏文字恢复原始大小"), tr("原始大小"), &LumoWidget::zoomReset);
    zoomResetAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));

    findAction = new QAction(tr("搜索"), this);
    findAction->setShortcuts(QKeySequence::Find);
    findAction->setStatusTip(tr("在全部作品中搜索"));
    // The window's own: its shortcut works wherever the focus is.
    addAction(findAction);
    connect(findAction, &QAction::triggered, this, [this] {
        searchField->setFocus(Qt::ShortcutFocusReason);
        searchField->selectAll();
    });
}

void LumoMainWindow::createMenus()
{
    QMenu *systemMenu = menuBar()->addMenu(tr("系统(&S)"));
    systemMenu->addAction(importAction);
    systemMenu->addSeparator();
    systemMenu->addAction(educeAction);
    systemMenu->addSeparator();
    QAction *quit = systemMenu->addAction(tr("退出(&Q)"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    QMenu *recordMenu = menuBar()->addMenu(tr("记录(&R)"));
    recordMenu->addActions(
        {recordFirstAction, recordPrevAction, recordNextAction, recordLastAction});
    recordMenu->addSeparator();
    recordMenu->addActions({recordRandomAction, recordNumberAction});

    QMenu *historyMenu = menuBar()->addMenu(tr("历史(&I)"));
    historyMenu->addActions({historyPrevAction, historyNextAction});
    historyMenu->addSeparator();
    historyMenu->addAction(clearHistoryAction);

    // The bookmark entries follow the separator (bookmarkChanged); each carries its
    // bookmark, so the three commands never select one.
    bookmarkMenu = menuBar()->addMenu(tr("书签(&B)"));
    // However many bookmarks there are, one column that scrolls (by mouse wheel, the
    // arrows at its ends and the keys), not columns across the whole screen.
    bookmarkMenu->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    bookmarkMenu->setToolTipsVisible(true);
    bookmarkMenu->addActions({addBookmarkAction, modifyBookmarkAction, clearBookmarkAction});
    bookmarkMenu->addSeparator();

    viewMenu = menuBar()->addMenu(tr("查看(&V)"));
    viewMenu->addActions(scriptGroup->actions());
    viewMenu->addSeparator();
    viewMenu->addActions({zoomInAction, zoomOutAction, zoomResetAction});
    // A script that cannot be chosen says why in its tip, which a menu hides by default.
    viewMenu->setToolTipsVisible(true);
    connect(viewMenu, &QMenu::aboutToShow, this, &LumoMainWindow::checkScripts);

    QMenu *helpMenu = menuBar()->addMenu(tr("帮助(&H)"));
    QAction *aboutItem = helpMenu->addAction(tr("关于(&A)"));
    aboutItem->setShortcut(QKeySequence(Qt::Key_F1));
    connect(aboutItem, &QAction::triggered, this, &LumoMainWindow::about);
    QAction *aboutQtItem = helpMenu->addAction(tr("关于Qt(&Q)"));
    connect(aboutQtItem, &QAction::triggered, this, &LumoMainWindow::aboutQt);
}

void LumoMainWindow::createToolBar()
{
    auto *toolBar = new QToolBar(tr("工具条"), this);
    toolBar->setObjectName(QStringLiteral("Tool Bar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(toolBar);
    toolBar->addActions({recordFirstAction, recordPrevAction, recordNextAction, recordLastAction});
    toolBar->addSeparator();
    toolBar->addActions({historyPrevAction, historyNextAction});
    toolBar->addSeparator();
    searchField = new SearchField(toolBar);
    toolBar->addWidget(searchField);
}

void LumoMainWindow::createSearchDock()
{
    searchResults = new SearchResultModel(browser->displayScript(), this);
    searchDock = new SearchDock(searchResults, this);
    addDockWidget(Qt::RightDockWidgetArea, searchDock);
    searchDock->hide();
    connect(searchField, &QLineEdit::returnPressed, this, &LumoMainWindow::search);
    connect(searchField, &SearchField::resultsWanted, searchDock, &SearchDock::focusResults);
    connect(searchResults, &SearchResultModel::failed, this, &LumoMainWindow::searchFailed);
    indexCheck = new SearchIndexCheck(this);
    connect(indexCheck, &SearchIndexCheck::checked, this,
            [this](const QString &version, const QString &damage) {
                checkedIndex = version;
                indexDamage = damage;
                checkSearch();
            });
    connect(searchDock, &SearchDock::poemChosen, this, [this](int id) {
        // Rows found before a re-import name poems by running numbers that may be other
        // poems' now: the search runs again on the index in place, for a new choice.
        if (searchResults->isStale()) {
            searchResults->search(searchResults->query());
            statusBar()->showMessage(tr("诗库已重新导入，搜索已按新的诗库重新进行，请再选一次。"),
                                     10000);
            return;
        }
        browser->showFound(id, searchResults->words());
    });
}

void LumoMainWindow::search()
{
    // A query of separators alone does nothing.
    if (!searchField->isEnabled() || !searchResults->search(searchField->text()))
        return;
    const bool shown = searchDock->isVisible();
    searchDock->show();
    searchDock->raise();
    // Room for the three columns, unless the reader gave it a width already.
    if (!shown && searchDock->width() < width() / 4)
        resizeDocks({searchDock}, {width() * 2 / 5}, Qt::Horizontal);
}

void LumoMainWindow::checkSearch()
{
    if (!searchField)
        return;
    if (!browser->isConnected()) {
        searchField->setAvailable(false, tr("搜索不可用：没有连接到数据库"),
                                  tr("没有连接到 Lumo 的数据库，无法搜索。"));
        return;
    }
    // A query left unconverted would miss what the index holds folded: no hits are better
    // than silently wrong ones.
    if (!SearchText::isAvailable()) {
        searchField->setAvailable(false, tr("搜索不可用：OpenCC 的转换数据无法载入"),
                                  tr("OpenCC 的转换数据无法载入（%1），搜索无法把查询转换成"
                                     "索引的写法。重新安装 libopencc-data 后重启 Lumo。")
                                      .arg(SearchText::unavailableReason()));
        return;
    }
    if (const std::optional<SearchIndex::Info> info = SearchIndex::info()) {
        if (checkedIndex == info->version && !indexDamage.isEmpty()) {
            searchField->setAvailable(
                false, tr("搜索不可用：搜索索引已损坏"),
                tr("搜索索引已损坏（%1），搜索会漏掉作品。运行 lumo-import --rebuild-search "
                   "重建索引。")
                    .arg(indexDamage));
            return;
        }
        searchField->setAvailable(true);
        // Each index the window meets is compared once, in the background: a damaged file
        // would otherwise give too few hits without a word.
        if (checkedIndex != info->version)
            indexCheck->start(*info);
        return;
    }
    searchField->setAvailable(
        false, tr("搜索不可用：没有搜索索引"),
        tr("数据库中没有搜索索引。运行 lumo-import --rebuild-search 建立索引，"
           "或重新导入诗库。"));
}

void LumoMainWindow::searchFailed(const QString &reason, bool indexUnusable)
{
    if (!indexUnusable)
        return;
    searchField->setAvailable(
        false, tr("搜索不可用：搜索索引无法读取"),
        tr("搜索索引无法读取（%1）。运行 lumo-import --rebuild-search 重建索引。").arg(reason));
}

void LumoMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        checkSearch();
}

void LumoMainWindow::createStatusBar()
{
    // Left to right: total, running number, poet's count.
    poemCountLabel = new QLabel(this);
    statusBar()->addPermanentWidget(poemCountLabel, 0);
    poemIndexLabel = new QLabel(this);
    statusBar()->addPermanentWidget(poemIndexLabel, 0);
    poetCountLabel = new QLabel(this);
    statusBar()->addPermanentWidget(poetCountLabel, 0);
}

QString LumoMainWindow::iconPath(const QString &name)
{
    const QString local = QStringLiteral("img/") + name + QStringLiteral(".xpm");
    if (QFile::exists(local))
        return local;
    return QStringLiteral(":/lumo/img/") + name + QStringLiteral(".xpm");
}

QAction *LumoMainWindow::newAction(const QString &description, const QString &menuText,
                                   void (LumoWidget::*command)(), void (LumoWidget::*enabled)(bool),
                                   const QString &icon)
{
    auto *action = new QAction(menuText, this);
    // The descriptive text: the tool button's tip and the status bar's while highlighted.
    action->setToolTip(description);
    action->setStatusTip(description);
    connect(action, &QAction::triggered, browser, command);
    if (enabled)
        connect(browser, enabled, action, &QAction::setEnabled);
    if (!icon.isEmpty())
        action->setIcon(QIcon(QPixmap(iconPath(icon))));
    return action;
}

QAction *LumoMainWindow::newScriptAction(const QString &text, const QString &description,
                                         DisplayScript::Script script)
{
    auto *action = new QAction(text, scriptGroup);
    action->setCheckable(true);
    action->setStatusTip(description);
    connect(action, &QAction::triggered, this, [this, script] {
        DisplayScript *display = browser->displayScript();
        // Refused when its conversion cannot be loaded: the mark goes back.
        if (!display->setScript(script))
            showScript(display->script());
    });
    return action;
}

void LumoMainWindow::checkScripts()
{
    const DisplayScript *display = browser->displayScript();
    for (QAction *action : {simplifiedScriptAction, traditionalScriptAction}) {
        const auto script = action == simplifiedScriptAction ? DisplayScript::Simplified
                                                             : DisplayScript::Traditional;
        const bool available = display->isAvailable(script);
        action->setEnabled(available);
        action->setToolTip(
            available
                ? QString()
                : tr("OpenCC 的转换数据无法载入：%1").arg(display->unavailableReason(script)));
    }
}

void LumoMainWindow::showScript(DisplayScript::Script script)
{
    QAction *chosen = script == DisplayScript::Simplified ? simplifiedScriptAction
        : script == DisplayScript::Traditional            ? traditionalScriptAction
                                                          : storedScriptAction;
    if (chosen)
        chosen->setChecked(true);
    showBookmarks();
    showPoetCount();
}

void LumoMainWindow::zoomChanged(int step)
{
    if (zoomInAction)
        zoomInAction->setEnabled(step < PaneZoom::maxStep);
    if (zoomOutAction)
        zoomOutAction->setEnabled(step > PaneZoom::minStep);
}

void LumoMainWindow::bookmarkChanged(BookmarkList bml)
{
    bookmarks = bml;
    showBookmarks();
}

void LumoMainWindow::showBookmarks()
{
    if (!bookmarkMenu)
        return;

    // Later, not at once: the entry being triggered may be among them.
    const QList<QAction *> old = bookmarkMenu->actions();
    for (QAction *action : old) {
        bookmarkMenu->removeAction(action);
        if (action->parent() == bookmarkMenu)
            action->deleteLater();
    }

    bookmarkMenu->addAction(addBookmarkAction);
    bookmarkMenu->addAction(modifyBookmarkAction);
    bookmarkMenu->addAction(clearBookmarkAction);
    bookmarkMenu->addSeparator();

    QStringList texts;
    for (const Bookmark &bm : std::as_const(bookmarks))
        texts << bm.text;
    texts = browser->displayScript()->show(texts);
    // A title can run to 250 characters: an entry shows at most about forty, and the
    // whole text as its tool tip, so that the column stays narrow.
    const QFontMetrics metrics(bookmarkMenu->font());
    const int widest = metrics.horizontalAdvance(QChar(0x5B57)) * 40;
    for (qsizetype i = 0; i < bookmarks.size(); ++i) {
        const Bookmark bm = bookmarks.at(i);
        // The text is only shown; the entry's identity is its data (the bookmark as
        // stored), so "&" is doubled to appear as itself instead of as a mnemonic mark.
        QString text = metrics.elidedText(texts.at(i), Qt::ElideRight, widest);
        const bool cut = text != texts.at(i);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry = bookmarkMenu->addAction(text);
        if (cut)
            entry->setToolTip(texts.at(i));
        entry->setData(QVariant::fromValue(bm));
        connect(entry, &QAction::triggered, this, [this, bm] { emit selectBookmark(bm); });
    }
}

void LumoMainWindow::poemCount(int count)
{
    // Nothing to read yet: say so, and offer the import.
    if (count == 0)
        notice->showEmpty();
    else
        notice->hide();
    if (poemCountLabel)
        poemCountLabel->setText(tr("共%1首作品").arg(count));
}

void LumoMainWindow::poetCount(QString poet, int count)
{
    poetName = poet;
    poetTotal = count;
    poetReported = true;
    showPoetCount();
}

void LumoMainWindow::showPoetCount()
{
    // One pass, so a "%2" inside the name stays as it is.
    if (poetCountLabel && poetReported)
        poetCountLabel->setText(
            tr("%1的作品共%2首")
                .arg(browser->displayScript()->show(poetName), QString::number(poetTotal)));
}

void LumoMainWindow::poemIndex(int index)
{
    if (poemIndexLabel)
        poemIndexLabel->setText(tr("当前为总第%1首").arg(index));
}

// Stays until the next message: a bookmark that was not saved must not go unnoticed.
void LumoMainWindow::databaseError(QString message)
{
    statusBar()->showMessage(message);
}

void LumoMainWindow::about()
{
    const QStringList lines{
        tr("Lumo Qt版"),
        tr("%1版").arg(QStringLiteral(LUMO_VERSION)),
        QString(),
        tr("版权所有 (c) 2026 Lumo 开发者"),
        tr("许可证：MIT"),
        QString(),
        tr("诗词数据取自 chinese-poetry 中华古典诗词数据库"),
        QStringLiteral("https://github.com/chinese-poetry/chinese-poetry"),
        tr("数据许可证：MIT"),
    };
    QMessageBox::about(this, tr("Lumo Qt版"), lines.join(QLatin1Char('\n')));
}

void LumoMainWindow::importPoetry()
{
    if (!browser->isConnected()) {
        QMessageBox::warning(
            this, tr("导入诗库"),
            tr("没有连接到 Lumo 的数据库，无法导入。请检查数据库设置后重新启动 Lumo。"));
        return;
    }
    if (!PoetryImport::run(this))
        return;
    // The new collection in the lists and panes at once, with no restart.
    browser->initialize();
    checkSearch();
    statusBar()->showMessage(tr("诗库已导入。"), 10000);
}

void LumoMainWindow::aboutQt()
{
    QMessageBox::aboutQt(this, tr("关于Qt"));
}
