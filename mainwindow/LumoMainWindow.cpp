/*
 * Builds the main window around the browser widget and wires its commands, menus, docks and status
 * bar together. The constructor makes the parts, connects them, applies the kept settings and only
 * then calls browser->initialize(), whose reports travel over those connections. The settings are
 * read through WindowSettings at the start and written back on closing. The browser may have no
 * reader and no view, so both pointers are tested before this code calls them. On a start with an
 * empty history a hint stays in the status bar until the first click, key, command or poem.
 */
#include "mainwindow/LumoMainWindow.h"

#include "browser/ExportController.h"
#include "browser/LumoWidget.h"
#include "browser/PaneZoom.h"
#include "browser/PoemView.h"
#include "concordanceui/ConcordanceDock.h"
#include "concordanceui/ConcordanceView.h"
#include "dialogs/HistoryDialog.h"
#include "dialogs/ManualDialog.h"
#include "dialogs/PoetryImport.h"
#include "mainwindow/BookmarkMenu.h"
#include "mainwindow/EmptyNotice.h"
#include "mainwindow/ReadAloud.h"
#include "mainwindow/ScriptActions.h"
#include "mainwindow/SelectionMenu.h"
#include "mainwindow/StatusLabels.h"
#include "mainwindow/SystemCommands.h"
#include "mainwindow/WindowActions.h"
#include "mainwindow/WindowMenus.h"
#include "mainwindow/WindowSettings.h"
#include "reader/ReaderCore.h"
#include "search/SearchSession.h"
#include "searchui/SearchController.h"
#include "searchui/SearchDock.h"
#include "searchui/SearchField.h"
#include "searchui/SearchResultModel.h"
#include "statusbar/UndoOffer.h"
#include "text/DisplayScript.h"

#include <QAction>
#include <QApplication>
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

// The core moves into the browser, and the parameter is empty from then on: later code reaches the
// reader through browser->reader().
LumoMainWindow::LumoMainWindow(std::unique_ptr<ReaderCore> core, QWidget *parent, const char *name)
    : QMainWindow(parent, Qt::Window)
{
    setObjectName(QLatin1String(name));

    setWindowIcon(QIcon(QPixmap(iconPath(QStringLiteral("poems")))));
    setWindowTitle(tr("Lumo Qt版"));

    browser = new LumoWidget(std::move(core), this, "Lumo Widget");
    DisplayScript *script = browser->displayScript();

    // The search's field and results, before the actions and the tool bar that use them.
    searchController = new SearchController(this, browser->reader(), script);
    // The dock has to belong to the window before restoreWindow(), whose restoreState() can only
    // place docks that are already there.
    addDockWidget(Qt::RightDockWidgetArea, searchController->dock());
    searchController->dock()->hide();
    connect(searchController, &SearchController::message, statusBar(), &QStatusBar::showMessage);
    actions = new WindowActions(this);
    systemCommands = new SystemCommands(browser, this);
    // Needs actions, systemCommands and searchController, which exist by now. status and
    // concordanceDock do not yet: the lambdas connected there reach them through this when they
    // fire, which is after the constructor has made them.
    connectCommands();
    const WindowMenus menus(this, *actions, new ScriptActions(script, this));
    bookmarkMenu = new BookmarkMenu(
        menus.bookmarkMenu,
        {actions->addBookmarkAction, actions->modifyBookmarkAction, actions->clearBookmarkAction},
        script, this);
    connect(menus.manualItem, &QAction::triggered, this, &LumoMainWindow::showManual);
    auto *selections = new SelectionMenu(menus.selectionMenu, browser->reader(), this);
    connect(selections, &SelectionMenu::chosen, searchController, &SearchController::showList);
    connect(menus.aboutItem, &QAction::triggered, systemCommands, &SystemCommands::about);
    connect(menus.aboutQtItem, &QAction::triggered, systemCommands, &SystemCommands::aboutQt);
    menus.toolBar->addWidget(searchController->field());
    status = new StatusLabels(statusBar(), script, this);
    readAloud = new ReadAloud(actions->readAloudAction, browser->view(), browser->reader(), this);
    connect(readAloud, &ReadAloud::message, status, &StatusLabels::confirm);
    connect(searchController, &SearchController::answered, status, &StatusLabels::databaseAnswered);
    concordanceDock = new ConcordanceDock(script, this);
    // The reader is asked for at each choice, so without one the choice does nothing. The word
    // goes in as a list of one, together with the occurrence to show.
    connect(concordanceDock, &ConcordanceDock::poemChosen, this,
            [this](int id, const QString &word, int occurrence) {
                if (ReaderCore *reader = browser->reader())
                    reader->showFound(id, {word}, occurrence);
            });
    connect(concordanceDock, &ConcordanceDock::message, status, &StatusLabels::confirm);
    // After the results dock has shown the count: the search's own rows come first. A
    // newer search's start makes the earlier count never come.
    connect(searchController->model(), &SearchResultModel::counted, concordanceDock, [this] {
        // Words and query are read when the count arrives, not when the connection is made, so the
        // dock gets those of the search that was just counted.
        const SearchSession *session = searchController->session();
        concordanceDock->followSearch(session->words(), session->query());
    });
    // Saved the one way the poem's exports are.
    ExportController *exporter = browser->exporter();
    ConcordanceView *concordance = concordanceDock->view();
    // The concordance is fetched when the signal comes, so the rows saved are those of the one the
    // view holds at that moment, not of the one it held when the window was built.
    connect(concordance, &ConcordanceView::saveRowsAsked, exporter,
            [exporter, concordance] { exporter->saveRows(*concordance->concordance()); });
    connect(concordance, &ConcordanceView::saveCountsAsked, exporter,
            [exporter, concordance] { exporter->saveCounts(*concordance->concordance()); });
    connect(exporter, &ExportController::saved, status, [this](const QString &fileName) {
        status->confirm(tr("已保存到 %1").arg(QDir::toNativeSeparators(fileName)));
    });
    notice = new EmptyNotice(this, actions->importAction);

    // Through this connection the count that initialize() reports can already bring up the notice,
    // before it has a widget to cover.
    connect(browser, &LumoWidget::poemCount, notice, &EmptyNotice::showCount);
    connect(browser, &LumoWidget::poemCount, status, &StatusLabels::poemCount);
    connect(browser, &LumoWidget::poetCount, status, &StatusLabels::poetCount);
    connect(browser, &LumoWidget::poemIndex, status, &StatusLabels::poemIndex);
    connect(browser, &LumoWidget::bookmarkChanged, this, &LumoMainWindow::bookmarkChanged);
    connect(exporter, &ExportController::exported, status, &StatusLabels::exported);
    if (ReaderCore *reader = browser->reader()) {
        connect(reader, &ReaderCore::databaseError, status, &StatusLabels::databaseError);
        connect(reader, &ReaderCore::databaseAnswered, status, &StatusLabels::databaseAnswered);
        connect(reader, &ReaderCore::bookmarkAdded, status, &StatusLabels::bookmarkAdded);
        // No question before a clear: the status bar offers its undo instead.
        undoOffer = new UndoOffer(statusBar(), this);
        // The undo is handed over as a function, so the offer itself needs to know nothing of
        // bookmarks or history. With undoOffer as the context object, the connection ends when the
        // offer is destroyed.
        connect(reader, &ReaderCore::bookmarksCleared, undoOffer, [this, reader] {
            undoOffer->offer(tr("已清空书签"), [reader] { reader->undoClearBookmarks(); });
        });
        connect(reader, &ReaderCore::historyCleared, undoOffer, [this, reader] {
            undoOffer->offer(tr("已清空历史记录"), [reader] { reader->undoClearHistory(); });
        });
    }
    // The window's selectBookmark is a signal too: the menu's choice passes through it to the
    // browser, connected on the next line.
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
    // The view is asked which step it took, in case that differs from the kept one. Without a view
    // the kept number is clamped here, so the actions get a step within range either way.
    actions->showZoomStep(view ? view->zoomStep() : PaneZoom::clamp(kept.zoomStep));
    // connectCommands() has left this action as the view stands, so setChecked() sends toggled
    // only if the kept value differs: kept true over a start of false switches the view once,
    // equal values send nothing.
    actions->toneMarksAction->setChecked(kept.toneMarks);
    actions->pinyinAction->setChecked(kept.pinyin);
    exporter->setFolder(kept.exportFolder);
    exporter->setHandout(kept.handout);
    (kept.baseText == BaseText::Choice::Anthology ? actions->anthologyTextAction
                                                  : actions->corpusTextAction)
        ->setChecked(true);
    (kept.vertical ? actions->downAction : actions->acrossAction)->setChecked(true);

    // Everything initialize() reports must find its receiver already connected.
    browser->initialize();

    setFocusProxy(browser);
    setCentralWidget(browser);
    // A count of 0 from initialize() has already called showEmpty(), but place() did nothing
    // without a covered widget. cover() makes up for that now.
    notice->cover(browser);
    // Tested after initialize(), so that the text about the missing connection is the last one set
    // and replaces that of an empty collection.
    if (!browser->isConnected()) {
        notice->showUnconnected();
        actions->disableStepping();
    }
    // This shows the window, so it waits until the contents and the settings are in place.
    restoreWindow(kept);
    // Its place is kept with the window's state, not its visibility: results of a search
    // in an earlier run are gone.
    searchController->dock()->hide();
    searchController->checkAvailability();
    // Comes last, because the hint connects to the actions that exist at this moment. A poem that
    // initialize() has shown came before those connections and so does not end the hint.
    showFirstHelp();
}

// Connects the actions to the browser, the dialogs, the export, the view and the search. It must
// run once only: a second call would double the connections, and one click would then run its
// command twice.
void LumoMainWindow::connectCommands()
{
    const WindowActions &a = *actions;
    // Each row holds an action, the browser's slot that it triggers and, where there is one, the
    // signal that enables or disables it. recordPrevAction, for example, runs recordPrev() and
    // follows recordPrevEnabled(bool). With nullptr in the last place the loop leaves the action's
    // enabled state alone.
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
    // An import can change whether there is an index to search, so the search looks again before
    // the success is reported.
    connect(systemCommands, &SystemCommands::imported, this, [this] {
        searchController->checkAvailability();
        status->confirm(tr("诗库已导入。"));
    });
    connect(a.historyListAction, &QAction::triggered, this, &LumoMainWindow::showHistoryList);
    connect(a.rebuildSearchAction, &QAction::triggered, searchController,
            &SearchController::rebuildIndex);
    ExportController *exporter = browser->exporter();
    connect(a.printAction, &QAction::triggered, exporter, &ExportController::printPoem);
    connect(a.pdfAction, &QAction::triggered, exporter, &ExportController::exportPdf);
    // The view's own commands, none without a database.
    PoemView *view = browser->view();
    // Both actions take the view's state before their toggled signals are connected below, so that
    // setting them does not send the same value back to the view.
    a.toneMarksAction->setChecked(view ? view->toneMarksShown() : PoemView::toneMarksAtStart);
    a.pinyinAction->setChecked(view ? view->pinyinShown() : PoemView::pinyinAtStart);
    if (view) {
        connect(a.zoomInAction, &QAction::triggered, view, &PoemView::zoomIn);
        connect(a.zoomOutAction, &QAction::triggered, view, &PoemView::zoomOut);
        connect(a.zoomResetAction, &QAction::triggered, view, &PoemView::zoomReset);
        // toggled, unlike triggered, also fires when code changes the check mark. That is how the
        // constructor's setChecked() calls carry the kept settings to the view.
        connect(a.downAction, &QAction::toggled, view, &PoemView::setVertical);
        connect(a.editPoemAction, &QAction::toggled, view, &PoemView::setEditing);
        connect(a.toneMarksAction, &QAction::toggled, view, &PoemView::setToneMarksShown);
        // This one action carries the choice for both texts: checked gives Anthology, unchecked
        // gives Corpus. corpusTextAction has no connection of its own here.
        connect(a.anthologyTextAction, &QAction::toggled, view, [view](bool anthology) {
            view->setBaseText(anthology ? BaseText::Choice::Anthology : BaseText::Choice::Corpus);
        });
        connect(a.pinyinAction, &QAction::toggled, view, &PoemView::setPinyinShown);
        view->addPageAction(a.noteAction);
    }
    connect(a.noteAction, &QAction::triggered, browser, &LumoWidget::editNote);
    connect(a.toneLegendAction, &QAction::triggered, systemCommands,
            &SystemCommands::showToneLegend);
    connect(a.tunePageAction, &QAction::triggered, systemCommands, &SystemCommands::showTunePage);
    connect(a.verseDeskAction, &QAction::triggered, systemCommands, &SystemCommands::showVerseDesk);
    if (view)
        connect(view, &PoemView::checkLineClicked, systemCommands, &SystemCommands::showTuneOfLine);
    // The session is read at the moment of the command, so the concordance opens on the words and
    // the query that it holds then.
    connect(a.concordanceAction, &QAction::triggered, this, [this] {
        const SearchSession *session = searchController->session();
        concordanceDock->showConcordance(session->words(), session->query());
    });
    connect(a.findAction, &QAction::triggered, searchController, &SearchController::focusField);
    // Both result commands share step(): 1 goes forward, -1 goes back.
    connect(a.nextResultAction, &QAction::triggered, searchController,
            [this] { searchController->step(1); });
    connect(a.previousResultAction, &QAction::triggered, searchController,
            [this] { searchController->step(-1); });
}

// Puts docks and tool bars back first, then the window's rectangle. Both ways out show the window:
// the kept rectangle if it can be reached on the present screens, otherwise maximized with a
// smaller rectangle prepared for later.
void LumoMainWindow::restoreWindow(const WindowSettings &kept)
{
    // With no state kept this changes nothing, and the docks stay where the constructor put them.
    restoreState(kept.state);
    // The available areas leave out what task bars and panels reserve, so a window is judged by
    // the space it can really use.
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    // restoreGeometry() moves a window from a larger screen onto this one; a window still
    // out of reach, or none kept, opens maximized, as it always did before it had a file.
    if (!kept.geometry.isEmpty() && restoreGeometry(kept.geometry)
        && WindowSettings::isReachable(normalGeometry().isValid() ? normalGeometry() : geometry(),
                                       screens)) {
        // A plain show() keeps the state that restoreGeometry() has set, so a window closed
        // maximized opens maximized again. The test above therefore prefers normalGeometry(), the
        // rectangle such a window returns to.
        show();
        return;
    }
    // A failed attempt above may have left the window maximized. The state is cleared so that
    // setGeometry() below sets the normal rectangle.
    setWindowState(Qt::WindowNoState);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // Where it goes when the reader leaves maximized.
        const QRect area = screen->availableGeometry();
        // An eighth comes off each side: an area of 1920x1080 loses 240 left and right and 135
        // above and below, which leaves 1440x810 in the middle.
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
    // The direction, the tone marks, the base text and the pinyin are read from the actions, not
    // from the view, so they are kept even when there is no view.
    s.vertical = actions->downAction->isChecked();
    s.toneMarks = actions->toneMarksAction->isChecked();
    s.baseText = actions->anthologyTextAction->isChecked() ? BaseText::Choice::Anthology
                                                           : BaseText::Choice::Corpus;
    s.handout = browser->exporter()->handout();
    s.pinyin = actions->pinyinAction->isChecked();
    // An empty folder means that there is none to keep, and writing it would wipe the one loaded
    // from the file.
    if (!browser->exporter()->folder().isEmpty())
        s.exportFolder = browser->exporter()->folder();
    s.save();
}

// The window is saved ahead of the base class's handling, while its docks and its rectangle are
// still as the reader left them.
void LumoMainWindow::closeEvent(QCloseEvent *event)
{
    saveWindow();
    QMainWindow::closeEvent(event);
}

// Change events can arrive while the constructor is still running, hence the test of
// searchController before its use.
void LumoMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // An index swapped in meanwhile is found on the window's next activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && searchController)
        searchController->checkAvailability();
}

// The dialog is a child of the window, so findChild() finds it again while it exists: asking twice
// brings the same manual forward instead of opening a second one.
void LumoMainWindow::showManual()
{
    auto *manual = findChild<ManualDialog *>();
    if (!manual)
        manual = new ManualDialog(this);
    manual->show();
    // show() does nothing for a manual that is already open behind other windows; raising and
    // activating it brings it to the reader.
    manual->raise();
    manual->activateWindow();
}

// Lists the history in a modal dialog and shows the chosen entry once the dialog has closed.
// Without a reader there is no history, and the command does nothing.
void LumoMainWindow::showHistoryList()
{
    ReaderCore *reader = browser->reader();
    if (!reader)
        return;
    const QList<HistoryStore::Listed> entries = reader->historyList();
    // Captions and poets go into one list, so that a single call of show() converts them all.
    // Entry i has its caption at 2 * i and its poet at 2 * i + 1: entry 3 is found at 6 and 7.
    // This relies on show() keeping the number and the order of the strings.
    QStringList names;
    for (const HistoryStore::Listed &e : entries)
        names << e.caption << e.poet;
    names = browser->displayScript()->show(names);
    QList<HistoryDialog::Row> rows;
    rows.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const HistoryStore::Entry &e = entries.at(i).entry;
        rows.append({e.id, e.time, names.at(2 * i), names.at(2 * i + 1)});
    }
    HistoryDialog dialog(rows, this);
    // Accepting is not enough by itself: an id below 0 counts as nothing chosen.
    if (dialog.exec() == QDialog::Accepted && dialog.chosenId() >= 0)
        reader->showHistoryEntry(dialog.chosenId());
}

void LumoMainWindow::showFirstHelp()
{
    ReaderCore *reader = browser->reader();
    if (!reader || !reader->historyEmpty())
        return;
    const QString help = tr("输入诗句、标题或作者，按 Enter 搜索（Ctrl+F）；"
                            "也可以在上方的列表里逐级挑选朝代、诗人、作品。");
    // The kept text does two jobs: while it is not empty the hint is still on, and endFirstHelp()
    // compares it with the status bar to recognize its own message.
    firstHelp = help;
    // Without a time given, the message stays until it is cleared or another one replaces it.
    statusBar()->showMessage(help);
    // Until the first action: a click or a key anywhere in the program (before the dialog
    // it may open), a command, a poem shown.
    qApp->installEventFilter(this);
    // The search for actions goes down through the children's children as well. Each connection
    // ends after firing once; the others stay, and their later calls find firstHelp empty.
    for (QAction *action : findChildren<QAction *>())
        connect(action, &QAction::triggered, this, &LumoMainWindow::endFirstHelp,
                Qt::SingleShotConnection);
    connect(reader, &ReaderCore::poemIndex, this, &LumoMainWindow::endFirstHelp,
            Qt::SingleShotConnection);
}

// Can be called many times, by the filter, by an action and by a shown poem. The first call
// empties firstHelp, and later ones return at once.
void LumoMainWindow::endFirstHelp()
{
    if (firstHelp.isEmpty())
        return;
    qApp->removeEventFilter(this);
    // Another message may have taken the hint's place by now, and that one must stay.
    if (statusBar()->currentMessage() == firstHelp)
        statusBar()->clearMessage();
    firstHelp.clear();
}

// Installed on the application while the hint is on, so it sees the presses meant for other
// windows too. It returns the base class's answer and does not swallow the event: the click that
// ends the hint still reaches its button.
bool LumoMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        endFirstHelp();
    return QMainWindow::eventFilter(watched, event);
}

QString LumoMainWindow::iconPath(const QString &name)
{
    return WindowActions::iconPath(name);
}

// The menu rebuilds its entries from this list, so the signal has to bring all the bookmarks and
// not just the one that changed.
void LumoMainWindow::bookmarkChanged(BookmarkList bml)
{
    bookmarkMenu->setBookmarks(bml);
}
