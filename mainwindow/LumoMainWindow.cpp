#include "mainwindow/LumoMainWindow.h"

#include "browser/LumoWidget.h"
#include "dialogs/PoetryImport.h"
#include "mainwindow/EmptyNotice.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QStatusBar>
#include <QStringList>
#include <QToolBar>

LumoMainWindow::LumoMainWindow(QWidget *parent, const char *name)
    : QMainWindow(parent, Qt::Window)
{
    setObjectName(QLatin1String(name));
    bookmarkMenu = nullptr;

    setWindowIcon(QIcon(QPixmap(iconPath(QStringLiteral("poems")))));
    setWindowTitle(tr("Lumo Qt版"));

    browser = new LumoWidget(this, "Lumo Widget");

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    notice = new EmptyNotice(this, importAction);

    connect(browser, &LumoWidget::poemCount, this, &LumoMainWindow::poemCount);
    connect(browser, &LumoWidget::poetCount, this, &LumoMainWindow::poetCount);
    connect(browser, &LumoWidget::poemIndex, this, &LumoMainWindow::poemIndex);
    connect(browser, &LumoWidget::bookmarkChanged, this, &LumoMainWindow::bookmarkChanged);
    connect(this, &LumoMainWindow::selectBookmark, browser, &LumoWidget::selectBookmark);

    // Everything initialize() reports must find its receiver already connected.
    browser->initialize();

    setFocusProxy(browser);
    setCentralWidget(browser);
    notice->cover(browser);
    if (!browser->isConnected())
        notice->showUnconnected();
    showMaximized();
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
    clearHistoryAction = newAction(tr("清空历史记录"), tr("清空历史记录(&C)"), &LumoWidget::clearHistory);

    addBookmarkAction = newAction(tr("添加书签"), tr("添加书签(&A)"), &LumoWidget::addBookmark);
    modifyBookmarkAction = newAction(tr("修改书签"), tr("修改书签(&M)"), &LumoWidget::modifyBookmark);
    clearBookmarkAction = newAction(tr("清空书签"), tr("清空书签(&C)"), &LumoWidget::clearBookmark);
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
    recordMenu->addActions({recordFirstAction, recordPrevAction, recordNextAction, recordLastAction});
    recordMenu->addSeparator();
    recordMenu->addActions({recordRandomAction, recordNumberAction});

    QMenu *historyMenu = menuBar()->addMenu(tr("历史(&I)"));
    historyMenu->addActions({historyPrevAction, historyNextAction});
    historyMenu->addSeparator();
    historyMenu->addAction(clearHistoryAction);

    // The bookmark entries follow the separator (bookmarkChanged); each carries its
    // bookmark, so the three commands never select one.
    bookmarkMenu = menuBar()->addMenu(tr("书签(&B)"));
    bookmarkMenu->addActions({addBookmarkAction, modifyBookmarkAction, clearBookmarkAction});
    bookmarkMenu->addSeparator();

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
                                   void (LumoWidget::*command)(),
                                   void (LumoWidget::*enabled)(bool), const QString &icon)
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

void LumoMainWindow::bookmarkChanged(BookmarkList bml)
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

    for (const Bookmark &bm : bml) {
        // The text is only shown; the entry's identity is its data, so "&" is doubled
        // to appear as itself instead of as a mnemonic mark.
        QString text = bm.text;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry = bookmarkMenu->addAction(text);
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
    // One pass, so a "%2" inside the name stays as it is.
    if (poetCountLabel)
        poetCountLabel->setText(tr("%1的作品共%2首").arg(poet, QString::number(count)));
}

void LumoMainWindow::poemIndex(int index)
{
    if (poemIndexLabel)
        poemIndexLabel->setText(tr("当前为总第%1首").arg(index));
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
        QMessageBox::warning(this, tr("导入诗库"),
                             tr("没有连接到 Lumo 的数据库，无法导入。请检查数据库设置后重新启动 Lumo。"));
        return;
    }
    if (!PoetryImport::run(this))
        return;
    // The new collection in the lists and panes at once, with no restart.
    browser->initialize();
    statusBar()->showMessage(tr("诗库已导入。"), 10000);
}

void LumoMainWindow::aboutQt()
{
    QMessageBox::aboutQt(this, tr("关于Qt"));
}
