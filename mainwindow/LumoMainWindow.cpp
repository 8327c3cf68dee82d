#include "mainwindow/LumoMainWindow.h"

#include "browser/ExportController.h"
#include "browser/LumoWidget.h"
#include "browser/PaneZoom.h"
#include "browser/PoemView.h"
#include "browser/SearchResultModel.h"
#include "concordanceui/ConcordanceDock.h"
#include "concordanceui/ConcordanceView.h"
#include "db/SearchIndex.h"
#include "db/SearchIndexCheck.h"
#include "dialogs/PoetryImport.h"
#include "mainwindow/BookmarkMenu.h"
#include "mainwindow/EmptyNotice.h"
#include "mainwindow/ScriptActions.h"
#include "mainwindow/SearchDock.h"
#include "mainwindow/SearchField.h"
#include "mainwindow/StatusLabels.h"
#include "mainwindow/SystemCommands.h"
#include "mainwindow/WindowActions.h"
#include "mainwindow/WindowMenus.h"
#include "mainwindow/WindowSettings.h"
#include "text/SearchText.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

constexpr int messageTime = StatusLabels::messageTime;

LumoMainWindow::LumoMainWindow(std::unique_ptr<ReaderCore> core, QWidget *parent, const char *name)
    : QMainWindow(parent, Qt::Window)
{
    setObjectName(QLatin1String(name));

    setWindowIcon(QIcon(QPixmap(iconPath(QStringLiteral("poems")))));
    setWindowTitle(tr("Lumo Qt版"));

    browser = new LumoWidget(std::move(core), this, "Lumo Widget");
    DisplayScript *script = browser->displayScript();

    actions = new WindowActions(this);
    systemCommands = new SystemCommands(browser, this);
    connectCommands();
    const WindowMenus menus(this, *actions, new ScriptActions(script, this));
    bookmarkMenu = new BookmarkMenu(
        menus.bookmarkMenu,
        {actions->addBookmarkAction, actions->modifyBookmarkAction, actions->clearBookmarkAction},
        script, this);
    connect(menus.aboutItem, &QAction::triggered, systemCommands, &SystemCommands::about);
    connect(menus.aboutQtItem, &QAction::triggered, systemCommands, &SystemCommands::aboutQt);
    searchField = new SearchField(menus.toolBar);
    menus.toolBar->addWidget(searchField);
    status = new StatusLabels(statusBar(), script, this);
    createSearchDock();
    concordanceDock = new ConcordanceDock(script, this);
    connect(concordanceDock, &ConcordanceDock::poemChosen, this,
            [this](int id, const QString &word, int occurrence) {
                browser->showFound(id, {word}, occurrence);
            });
    connect(concordanceDock, &ConcordanceDock::message, status, &StatusLabels::confirm);
    // Saved the one way the poem's exports are.
    ExportController *exporter = browser->exporter();
    ConcordanceView *concordance = concordanceDock->view();
    connect(concordance, &ConcordanceView::saveRowsAsked, exporter,
            [exporter, concordance] { exporter->saveRows(*concordance->concordance()); });
    connect(concordance, &ConcordanceView::saveCountsAsked, exporter,
            [exporter, concordance] { exporter->saveCounts(*concordance->concordance()); });
    connect(exporter, &ExportController::saved, status, [this](const QString &fileName) {
        status->confirm(tr("已保存到 %1").arg(QDir::toNativeSeparators(fileName)));
    });
    notice = new EmptyNotice(this, actions->importAction);

    connect(browser, &LumoWidget::poemCount, notice, &EmptyNotice::showCount);
    connect(browser, &LumoWidget::poemCount, status, &StatusLabels::poemCount);
    connect(browser, &LumoWidget::poetCount, status, &StatusLabels::poetCount);
    connect(browser, &LumoWidget::poemIndex, status, &StatusLabels::poemIndex);
    connect(browser, &LumoWidget::bookmarkChanged, this, &LumoMainWindow::bookmarkChanged);
    connect(browser, &LumoWidget::databaseError, status, &StatusLabels::databaseError);
    connect(browser, &LumoWidget::databaseAnswered, status, &StatusLabels::databaseAnswered);
    connect(exporter, &ExportController::exported, status, &StatusLabels::exported);
    connect(browser, &LumoWidget::bookmarkAdded, status, &StatusLabels::bookmarkAdded);
    connect(bookmarkMenu, &BookmarkMenu::selected, this, &LumoMainWindow::selectBookmark);
    connect(this, &LumoMainWindow::selectBookmark, browser, &LumoWidget::selectBookmark);
    PoemView *view = browser->view();
    if (view)
        connect(view, &PoemView::zoomChanged, actions, &WindowActions::showZoomStep);

    // The script and the text size as the window was left, before anything is shown.
    const WindowSettings kept = WindowSettings::load();
    script->setScript(kept.script);
    if (view) {
        view->setZoomStep(kept.zoomStep);
        view->setSplits(kept.poemSplit, kept.notesSplit);
    }
    actions->showZoomStep(view ? view->zoomStep() : PaneZoom::clamp(kept.zoomStep));
    actions->toneMarksAction->setChecked(kept.toneMarks);
    exporter->setFolder(kept.exportFolder);
    (kept.vertical ? actions->downAction : actions->acrossAction)->setChecked(true);

    // Everything initialize() reports must find its receiver already connected.
    browser->initialize();

    setFocusProxy(browser);
    setCentralWidget(browser);
    notice->cover(browser);
    if (!browser->isConnected()) {
        notice->showUnconnected();
        actions->disableStepping();
    }
    restoreWindow(kept);
    // Its place is kept with the window's state, not its visibility: results of a search
    // in an earlier run are gone.
    searchDock->hide();
    checkSearch();
}

void LumoMainWindow::connectCommands()
{
    const WindowActions &a = *actions;
    const struct
    {
        QAction *action;
        void (LumoWidget::*command)();
        void (LumoWidget::*enabled)(bool);
    } commands[] = {
        {a.educeAction, &LumoWidget::educe, nullptr},
        {a.recordFirstAction, &LumoWidget::recordFirst, &LumoWidget::recordFirstEnabled},
        {a.recordPrevAction, &LumoWidget::recordPrev, &LumoWidget::recordPrevEnabled},
        {a.recordNextAction, &LumoWidget::recordNext, &LumoWidget::recordNextEnabled},
        {a.recordLastAction, &LumoWidget::recordLast, &LumoWidget::recordLastEnabled},
        {a.recordRandomAction, &LumoWidget::recordRandom, nullptr},
        {a.recordNumberAction, &LumoWidget::recordNumber, nullptr},
        {a.historyPrevAction, &LumoWidget::historyPrev, &LumoWidget::historyPrevEnabled},
        {a.historyNextAction, &LumoWidget::historyNext, &LumoWidget::historyNextEnabled},
        {a.clearHistoryAction, &LumoWidget::clearHistory, nullptr},
        {a.addBookmarkAction, &LumoWidget::addBookmark, nullptr},
        {a.modifyBookmarkAction, &LumoWidget::modifyBookmark, nullptr},
        {a.clearBookmarkAction, &LumoWidget::clearBookmark, nullptr},
    };
    for (const auto &c : commands) {
        connect(c.action, &QAction::triggered, browser, c.command);
        if (c.enabled)
            connect(browser, c.enabled, c.action, &QAction::setEnabled);
    }
    connect(a.importAction, &QAction::triggered, systemCommands, &SystemCommands::importPoetry);
    connect(systemCommands, &SystemCommands::imported, this, [this] {
        checkSearch();
        status->confirm(tr("诗库已导入。"));
    });
    connect(a.rebuildSearchAction, &QAction::triggered, this, &LumoMainWindow::rebuildSearch);
    ExportController *exporter = browser->exporter();
    connect(a.printAction, &QAction::triggered, exporter, &ExportController::printPoem);
    connect(a.pdfAction, &QAction::triggered, exporter, &ExportController::exportPdf);
    // The view's own commands, none without a database.
    PoemView *view = browser->view();
    a.toneMarksAction->setChecked(view ? view->toneMarksShown() : PoemView::toneMarksAtStart);
    if (view) {
        connect(a.zoomInAction, &QAction::triggered, view, &PoemView::zoomIn);
        connect(a.zoomOutAction, &QAction::triggered, view, &PoemView::zoomOut);
        connect(a.zoomResetAction, &QAction::triggered, view, &PoemView::zoomReset);
        connect(a.downAction, &QAction::toggled, view, &PoemView::setVertical);
        connect(a.editPoemAction, &QAction::toggled, view, &PoemView::setEditing);
        connect(a.toneMarksAction, &QAction::toggled, view, &PoemView::setToneMarksShown);
    }
    connect(a.toneLegendAction, &QAction::triggered, systemCommands,
            &SystemCommands::showToneLegend);
    connect(a.concordanceAction, &QAction::triggered, this, [this] {
        concordanceDock->showConcordance(searchResults->words(), searchResults->query());
    });
    connect(a.findAction, &QAction::triggered, this, [this] {
        searchField->setFocus(Qt::ShortcutFocusReason);
        searchField->selectAll();
    });
    connect(a.nextResultAction, &QAction::triggered, this, [this] { stepResults(1); });
    connect(a.previousResultAction, &QAction::triggered, this, [this] { stepResults(-1); });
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
    if (const PoemView *view = browser->view()) {
        s.poemSplit = view->poemSplit();
        s.notesSplit = view->notesSplit();
        s.zoomStep = view->zoomStep();
    }
    s.script = browser->displayScript()->script();
    s.vertical = actions->downAction->isChecked();
    s.toneMarks = actions->toneMarksAction->isChecked();
    if (!browser->exporter()->folder().isEmpty())
        s.exportFolder = browser->exporter()->folder();
    s.save();
}

void LumoMainWindow::closeEvent(QCloseEvent *event)
{
    saveWindow();
    QMainWindow::closeEvent(event);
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
        searchResults->setCurrentPoem(id);
        browser->showFound(id, searchResults->words());
    });
    connect(searchDock, &SearchDock::poetChosen, browser, &LumoWidget::choosePoet);
}

void LumoMainWindow::search()
{
    // A query of separators alone does nothing.
    if (!searchField->isEnabled() || !searchResults->search(searchField->text()))
        return;
    if (searchResults->failure().isEmpty())
        databaseAnswered();
    const bool shown = searchDock->isVisible();
    searchDock->show();
    searchDock->raise();
    // Opened at a third of the window's width, room for its three columns without
    // breaking the poem's lines on a small screen; opened again, it keeps the width the
    // reader gave it, up to that third.
    if (shown || searchDock->isFloating())
        return;
    const bool first = !dockOpened;
    dockOpened = true;
    // Once the layout has placed it: until then it holds the width it was hidden with.
    QTimer::singleShot(0, this, [this, first] {
        if (searchDock->isVisible() && (first || searchDock->width() > width() / 3))
            resizeDocks({searchDock}, {width() / 3}, Qt::Horizontal);
    });
}

void LumoMainWindow::stepResults(int direction)
{
    const int id = searchResults->step(direction);
    if (id == 0) {
        statusBar()->showMessage(searchResults->rowCount() == 0 ? tr("没有搜索结果")
                                     : direction > 0 ? tr("已是最后一个搜索结果")
                                                     : tr("已是第一个搜索结果"),
                                 5000);
        return;
    }
    browser->showFound(id, searchResults->words());
    searchDock->showPoemRow(id);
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
    const Reply<SearchIndex::Info> index = SearchIndex::info();
    // A server that does not answer says nothing about the index: the field stays as it
    // was, and a search says why it failed.
    if (!index.answered())
        return;
    if (!index) {
        searchUnavailable(tr("搜索不可用：没有搜索索引"), tr("数据库中没有搜索索引。"));
        return;
    }
    if (SearchIndex::isOutOfDate(*index)) {
        searchUnavailable(tr("搜索不可用：搜索索引已过期"),
                          tr("搜索索引是为另一版诗库建立的，与现在的诗库不符。"));
        return;
    }
    // Its texts written otherwise than a query is now (another variant table, or none):
    // a query would miss what the index holds differently.
    if (SearchIndex::isOtherNormalization(*index)) {
        otherNormalization();
        return;
    }
    if (checkedIndex == index->version && !indexDamage.isEmpty()) {
        searchUnavailable(tr("搜索不可用：搜索索引已损坏"),
                          tr("搜索索引已损坏（%1），搜索会漏掉作品。").arg(indexDamage));
        return;
    }
    searchField->setAvailable(true);
    // Each index the window meets is compared once, in the background: a damaged file
    // would otherwise give too few hits without a word.
    if (checkedIndex != index->version)
        indexCheck->start(*index);
}

void LumoMainWindow::otherNormalization()
{
    searchUnavailable(tr("搜索不可用：搜索索引需要重建"),
                      tr("搜索索引是按另一版的文字规范（繁简转换、异体字归并）建立的，"
                         "与现在的查询不符，搜索会漏掉作品。"));
}

void LumoMainWindow::searchFailed(const QString &reason, bool indexUnusable)
{
    if (!indexUnusable)
        return;
    // An index of another normalization swapped in since the window last looked: that is
    // the reason to give, not a table that cannot be read.
    const Reply<SearchIndex::Info> index = SearchIndex::info();
    if (index && SearchIndex::isOtherNormalization(*index)) {
        otherNormalization();
        return;
    }
    // The dock says so itself, beside the rows found before the failure.
    searchField->setAvailable(false, tr("搜索不可用：搜索索引无法读取"),
                              tr("搜索索引无法读取（%1）。").arg(reason)
                                  + SearchDock::rebuildHint());
}

void LumoMainWindow::searchUnavailable(const QString &reason, const QString &detail)
{
    searchField->setAvailable(false, reason, detail + SearchDock::rebuildHint());
    searchDock->showUnavailable(detail);
}

void LumoMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        checkSearch();
}

QString LumoMainWindow::iconPath(const QString &name)
{
    return WindowActions::iconPath(name);
}

void LumoMainWindow::bookmarkChanged(BookmarkList bml)
{
    bookmarkMenu->setBookmarks(bml);
}

void LumoMainWindow::databaseAnswered()
{
    status->databaseAnswered();
}

void LumoMainWindow::rebuildSearch()
{
    if (!browser->isConnected()) {
        QMessageBox::warning(
            this, tr("重建搜索索引"),
            tr("没有连接到 Lumo 的数据库，无法重建搜索索引。请检查数据库设置后重新启动 Lumo。"));
        return;
    }
    const QString failure = PoetryImport::rebuildSearch(this);
    if (!failure.isEmpty()) {
        QMessageBox::warning(this, tr("重建搜索索引"), failure);
        return;
    }
    // Results of the old index may name other poems: the next search reads the new one.
    checkSearch();
    statusBar()->showMessage(tr("搜索索引已重建。"), messageTime);
}
