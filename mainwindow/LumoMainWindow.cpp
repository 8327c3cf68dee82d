#include "mainwindow/LumoMainWindow.h"

#include "browser/ExportName.h"
#include "browser/LumoWidget.h"
#include "browser/PaneZoom.h"
#include "dialogs/PoetryImport.h"
#include "dialogs/ToneLegend.h"
#include "mainwindow/EmptyNotice.h"

#include "browser/ConcordanceView.h"

#include "mainwindow/WindowSettings.h"
#include "page/DrawnText.h"
#include "page/PageStyle.h"
#include "print/PdfFile.h"
#include "reader/ReaderCore.h"
#include "search/SearchSession.h"
#include "searchui/SearchController.h"
#include "searchui/SearchDock.h"
#include "searchui/SearchField.h"
#include <QDockWidget>
#include <QTableView>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStringList>
#include <QToolBar>

namespace {

// How long a confirmation stays in the status bar.
constexpr int messageTime = 10000;

} // namespace

LumoMainWindow::LumoMainWindow(std::unique_ptr<ReaderCore> core, QWidget *parent, const char *name)
    : QMainWindow(parent, Qt::Window)
{
    setObjectName(QLatin1String(name));
    bookmarkMenu = nullptr;

    setWindowIcon(QIcon(QPixmap(iconPath(QStringLiteral("poems")))));
    setWindowTitle(tr("Lumo Qt版"));

    browser = new LumoWidget(std::move(core), this, "Lumo Widget");
    // The search's field and results, before the actions and the tool bar that use them.
    searchController = new SearchController(this, browser->reader(), browser->displayScript());
    addDockWidget(Qt::RightDockWidgetArea, searchController->dock());
    searchController->dock()->hide();
    connect(searchController, &SearchController::message, statusBar(), &QStatusBar::showMessage);
    connect(searchController, &SearchController::answered, this, &LumoMainWindow::databaseAnswered);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    createConcordanceDock();
    notice = new EmptyNotice(this, importAction);

    connect(browser, &LumoWidget::poemCount, this, &LumoMainWindow::poemCount);
    connect(browser, &LumoWidget::poetCount, this, &LumoMainWindow::poetCount);
    connect(browser, &LumoWidget::poemIndex, this, &LumoMainWindow::poemIndex);
    connect(browser, &LumoWidget::bookmarkChanged, this, &LumoMainWindow::bookmarkChanged);
    connect(browser, &LumoWidget::databaseError, this, &LumoMainWindow::databaseError);
    connect(browser, &LumoWidget::databaseAnswered, this, &LumoMainWindow::databaseAnswered);
    connect(browser, &LumoWidget::exported, this, [this](const QString &fileName) {
        statusBar()->showMessage(tr("已导出到 %1").arg(QDir::toNativeSeparators(fileName)),
                                 messageTime);
    });
    connect(browser, &LumoWidget::bookmarkAdded, this, [this](const Bookmark &bm, bool already) {
        const QString text = browser->displayScript()->show(bm.text);
        statusBar()->showMessage(
            already ? tr("已在书签中：%1").arg(text) : tr("已加入书签：%1").arg(text), messageTime);
    });
    connect(this, &LumoMainWindow::selectBookmark, browser, &LumoWidget::selectBookmark);
    connect(browser->displayScript(), &DisplayScript::changed, this, &LumoMainWindow::showScript);
    connect(browser, &LumoWidget::zoomChanged, this, &LumoMainWindow::zoomChanged);

    // The script and the text size as the window was left, before anything is shown.
    const WindowSettings kept = WindowSettings::load();
    browser->displayScript()->setScript(kept.script);
    browser->setZoomStep(kept.zoomStep);
    zoomChanged(browser->zoomStep());
    toneMarksAction->setChecked(kept.toneMarks);
    browser->setSplits(kept.poemSplit, kept.notesSplit);
    browser->setExportFolder(kept.exportFolder);
    (kept.vertical ? downAction : acrossAction)->setChecked(true);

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
    searchController->dock()->hide();
    searchController->checkAvailability();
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

void LumoMainWindow::printPoem()
{
    if (!browser->isConnected())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(browser->sheets().title);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("打印"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printed to a PDF file, Qt's own writer: its text map is mended as the export's is.
    const bool toPdf =
        printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    DrawnText drawn;
    if (!browser->printTo(&printer, toPdf ? &drawn : nullptr)) {
        QMessageBox::warning(this, tr("Lumo Qt版"), tr("无法打印：打印机没有接受任务"));
        return;
    }
    if (toPdf) {
        const QString error = PdfFile::mendFile(printer.outputFileName(), drawn);
        if (!error.isEmpty())
            QMessageBox::warning(
                this, tr("Lumo Qt版"),
                tr("无法写入文件 %1：\n%2")
                    .arg(QDir::toNativeSeparators(printer.outputFileName()), error));
    }
}

void LumoMainWindow::exportPdf()
{
    if (!browser->isConnected())
        return;
    const QString suggested =
        QFileInfo(ExportName::suggest(browser->sheets().title)).completeBaseName()
        + QStringLiteral(".pdf");
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("导出为 PDF"),
        QDir(ExportName::startFolder(browser->exportFolder())).filePath(suggested),
        tr("PDF 文件 (*.pdf)"));
    if (fileName.isEmpty())
        return;
    const QString error = browser->writePdf(fileName);
    if (!error.isEmpty()) {
        QMessageBox::warning(
            this, tr("Lumo Qt版"),
            tr("无法写入文件 %1：\n%2").arg(QDir::toNativeSeparators(fileName), error));
        return;
    }
    browser->setExportFolder(QFileInfo(fileName).absolutePath());
    statusBar()->showMessage(tr("已导出到 %1").arg(QDir::toNativeSeparators(fileName)),
                             messageTime);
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
    s.vertical = browser->isVertical();
    s.toneMarks = toneMarksAction->isChecked();
    if (!browser->exportFolder().isEmpty())
        s.exportFolder = browser->exportFolder();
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
    rebuildSearchAction = new QAction(tr("重建搜索索引…"), this);
    rebuildSearchAction->setToolTip(tr("从诗库重新建立搜索索引"));
    rebuildSearchAction->setStatusTip(rebuildSearchAction->toolTip());
    connect(rebuildSearchAction, &QAction::triggered, searchController,
            &SearchController::rebuildIndex);

    educeAction = newAction(tr("导出到文件"), tr("导出(&E)"), &LumoWidget::educe);
    printAction = new QAction(tr("打印(&P)…"), this);
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    printAction->setStatusTip(tr("打印诗页、注释与作者简介"));
    printAction->setToolTip(printAction->statusTip());
    connect(printAction, &QAction::triggered, this, &LumoMainWindow::printPoem);
    pdfAction = new QAction(tr("导出为 PDF…"), this);
    pdfAction->setStatusTip(tr("把诗页、注释与作者简介存为 PDF 文件"));
    pdfAction->setToolTip(pdfAction->statusTip());
    connect(pdfAction, &QAction::triggered, this, &LumoMainWindow::exportPdf);

    recordFirstAction = newAction(tr("第一首记录"), tr("第一首(&F)"), &LumoWidget::recordFirst,
                                  &LumoWidget::recordFirstEnabled, QStringLiteral("first"));
    recordPrevAction = newAction(tr("上一首记录"), tr("上一首(&P)"), &LumoWidget::recordPrev,
                                 &LumoWidget::recordPrevEnabled, QStringLiteral("prev"));
    recordNextAction = newAction(tr("下一首记录"), tr("下一首(&N)"), &LumoWidget::recordNext,
                                 &LumoWidget::recordNextEnabled, QStringLiteral("next"));
    recordLastAction = newAction(tr("最后一首记录"), tr("最后一首(&L)"), &LumoWidget::recordLast,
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

    // The page across (横排) or down (竖排).
    auto *direction = new QActionGroup(this);
    direction->setExclusive(true);
    acrossAction = new QAction(tr("横排"), direction);
    acrossAction->setCheckable(true);
    acrossAction->setChecked(true);
    acrossAction->setStatusTip(tr("诗页横排，从左到右"));
    downAction = new QAction(tr("竖排"), direction);
    downAction->setCheckable(true);
    downAction->setStatusTip(tr("诗页竖排，从上到下、从右到左"));
    connect(downAction, &QAction::toggled, browser, &LumoWidget::setVertical);

    // The page reads the poem; this shows the editable text in its place.
    editPoemAction = new QAction(tr("编辑诗文"), this);
    editPoemAction->setCheckable(true);
    editPoemAction->setStatusTip(tr("在诗页的位置显示可编辑的诗文"));
    editPoemAction->setToolTip(editPoemAction->statusTip());
    connect(editPoemAction, &QAction::toggled, browser, &LumoWidget::setEditing);

    toneMarksAction = new QAction(tr("标注平仄"), this);
    toneMarksAction->setObjectName(QStringLiteral("toneMarks"));
    toneMarksAction->setCheckable(true);
    toneMarksAction->setChecked(browser->toneMarksShown());
    toneMarksAction->setStatusTip(tr("在诗页每字之下标注平仄、韵脚，并检查近体诗的格律"));
    toneMarksAction->setToolTip(toneMarksAction->statusTip());
    connect(toneMarksAction, &QAction::toggled, browser, &LumoWidget::setToneMarksShown);
    toneLegendAction = new QAction(tr("平仄图例…"), this);
    toneLegendAction->setObjectName(QStringLiteral("toneLegend"));
    toneLegendAction->setStatusTip(tr("诗页所标平仄各记号的含义"));
    toneLegendAction->setToolTip(toneLegendAction->statusTip());
    connect(toneLegendAction, &QAction::triggered, this, &LumoMainWindow::showToneLegend);
    concordanceAction = new QAction(tr("用例(&U)"), this);
    concordanceAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    concordanceAction->setStatusTip(
        tr("当前搜索的首个词在全部作品中的用例：按朝代、诗人统计，逐条列出上下文"));
    concordanceAction->setToolTip(concordanceAction->statusTip());
    connect(concordanceAction, &QAction::triggered, this, &LumoMainWindow::showConcordance);

    findAction = new QAction(tr("搜索"), this);
    findAction->setShortcuts(QKeySequence::Find);
    findAction->setStatusTip(tr("在全部作品中搜索"));
    // The window's own: its shortcut works wherever the focus is.
    addAction(findAction);
    connect(findAction, &QAction::triggered, searchController, &SearchController::focusField);
    // Through the results without the dock: the window's own, as the search is.
    nextResultAction = new QAction(tr("下一个搜索结果"), this);
    nextResultAction->setObjectName(QStringLiteral("nextResult"));
    nextResultAction->setShortcut(QKeySequence(Qt::Key_F3));
    nextResultAction->setStatusTip(tr("打开搜索结果中的下一首"));
    addAction(nextResultAction);
    connect(nextResultAction, &QAction::triggered, searchController,
            [this] { searchController->step(1); });
    previousResultAction = new QAction(tr("上一个搜索结果"), this);
    previousResultAction->setObjectName(QStringLiteral("previousResult"));
    previousResultAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    previousResultAction->setStatusTip(tr("打开搜索结果中的上一首"));
    addAction(previousResultAction);
    connect(previousResultAction, &QAction::triggered, searchController,
            [this] { searchController->step(-1); });
}

void LumoMainWindow::createMenus()
{
    QMenu *systemMenu = menuBar()->addMenu(tr("系统(&S)"));
    systemMenu->addAction(importAction);
    systemMenu->addAction(rebuildSearchAction);
    systemMenu->addSeparator();
    systemMenu->addAction(educeAction);
    systemMenu->addAction(printAction);
    systemMenu->addAction(pdfAction);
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
    viewMenu->addSeparator();
    viewMenu->addActions({acrossAction, downAction});
    viewMenu->addSeparator();
    viewMenu->addAction(editPoemAction);
    viewMenu->addSeparator();
    viewMenu->addActions({toneMarksAction, toneLegendAction});
    viewMenu->addSeparator();
    viewMenu->addAction(concordanceAction);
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
    toolBar->addWidget(searchController->field());
}

void LumoMainWindow::createConcordanceDock()
{
    // The concordance wants the width the results dock lacks: below the window's centre.
    concordanceDock = new QDockWidget(tr("用例"), this);
    concordanceDock->setObjectName(QStringLiteral("concordanceDock"));
    concordance = new ConcordanceView(browser->displayScript(), concordanceDock);
    concordance->setObjectName(QStringLiteral("concordance"));
    concordanceDock->setWidget(concordance);
    addDockWidget(Qt::BottomDockWidgetArea, concordanceDock);
    concordanceDock->hide();
    if (ReaderCore *core = browser->reader())
        connect(concordance, &ConcordanceView::poemChosen, core,
                [core](int id, const QString &word, int occurrence) {
                    core->showFound(id, {word}, occurrence);
                });
    connect(concordance, &ConcordanceView::saved, this, [this](const QString &fileName) {
        statusBar()->showMessage(tr("已保存到 %1").arg(QDir::toNativeSeparators(fileName)),
                                 messageTime);
    });
    connect(concordance, &ConcordanceView::saveFailed, this, [this](const QString &reason) {
        statusBar()->showMessage(tr("未能保存：%1").arg(reason), messageTime);
    });
}

void LumoMainWindow::showConcordance()
{
    const SearchSession *session = searchController->session();
    const QStringList words = session->words();
    if (words.isEmpty()) {
        statusBar()->showMessage(tr("请先搜索一个词，再看它的用例"), messageTime);
        return;
    }
    if (concordance->words() != words)
        concordance->showWords(words, session->query());
    const bool shown = concordanceDock->isVisible();
    concordanceDock->show();
    concordanceDock->raise();
    if (!shown && !concordanceDock->isFloating())
        resizeDocks({concordanceDock}, {height() * 2 / 5}, Qt::Vertical);
    concordance->kwicView()->setFocus(Qt::OtherFocusReason);
}

void LumoMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // An index swapped in meanwhile is found on the window's next activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && searchController)
        searchController->checkAvailability();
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
    // Never a file of the working directory: whoever can write there would choose what
    // the window decodes (an image of 60000 × 60000 pixels, say).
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

void LumoMainWindow::showToneLegend()
{
    // One legend, kept open beside the poem as long as the reader likes.
    auto *legend = findChild<ToneLegend *>();
    if (!legend) {
        QFont marks = font();
        marks.setFamily(PageStyle::serifFamily(
            browser->displayScript()->script() == DisplayScript::Simplified, marks.family()));
        legend = new ToneLegend(marks, this);
    }
    legend->show();
    legend->raise();
    legend->activateWindow();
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
    if (!poetCountLabel || !poetReported)
        return;
    // No poet on show (an empty collection): nothing to count.
    if (poetName.isEmpty()) {
        poetCountLabel->clear();
        return;
    }
    poetCountLabel->setText(
        tr("%1的作品共%2首")
            .arg(browser->displayScript()->show(poetName), QString::number(poetTotal)));
}

void LumoMainWindow::poemIndex(int index)
{
    // Running numbers start at 1: 0 is no poem on show.
    if (poemIndexLabel)
        poemIndexLabel->setText(index > 0 ? tr("当前为总第%1首").arg(index) : QString());
}

// Stays until the next message: a bookmark that was not saved must not go unnoticed.
void LumoMainWindow::databaseError(QString message)
{
    statusBar()->showMessage(message);
    // The one message that only says the server did not answer goes once it does.
    serverAwayShown = message == ReaderCore::noAnswer();
}

void LumoMainWindow::databaseAnswered()
{
    if (serverAwayShown)
        statusBar()->clearMessage();
    serverAwayShown = false;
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
        tr("读音数据取自 tshet-uinh 0.15.4（《廣韻》），许可证：MIT"),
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
    searchController->checkAvailability();
    statusBar()->showMessage(tr("诗库已导入。"), messageTime);
}

void LumoMainWindow::aboutQt()
{
    QMessageBox::aboutQt(this, tr("关于Qt"));
}
