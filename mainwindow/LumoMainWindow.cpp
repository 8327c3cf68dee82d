#include "LumoMainWindow.h"

#include "LumoWidget.h"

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

    auto *toolBar = new QToolBar(tr("工具条"), this);
    toolBar->setObjectName(QStringLiteral("Tool Bar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(toolBar);

    // System
    QMenu *systemMenu = menuBar()->addMenu(tr("系统(&S)"));
    educeAction = newAction(tr("导出到文件"), tr("导出(&E)"));
    connect(educeAction, &QAction::triggered, browser, &LumoWidget::educe);
    systemMenu->addAction(educeAction);
    systemMenu->addSeparator();
    QAction *quit = systemMenu->addAction(tr("退出(&Q)"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    // Record
    QMenu *recordMenu = menuBar()->addMenu(tr("记录(&R)"));
    recordFirstAction = newAction(tr("第一首记录"), tr("第一首(&F)"));
    connect(recordFirstAction, &QAction::triggered, browser, &LumoWidget::recordFirst);
    connect(browser, &LumoWidget::recordFirstEnabled, recordFirstAction, &QAction::setEnabled);
    recordFirstAction->setIcon(QIcon(QPixmap(iconPath(QStringLiteral("first")))));
    recordMenu->addAction(recordFirstAction);
    toolBar->addAction(recordFirstAction);

    recordPrevAction = newAction(tr("上一首记录"), tr("上一首(&P)"));
    connect(recordPrevAction, &QAction::triggered, browser, &LumoWidget::recordPrev);
    connect(browser, &LumoWidget::recordPrevEnabled, recordPrevAction, &QAction::setEnabled);
    recordPrevAction->setIcon(QIcon(QPixmap(iconPath(QStringLiteral("prev")))));
    recordMenu->addAction(recordPrevAction);
    toolBar->addAction(recordPrevAction);

    recordNextAction = newAction(tr("下一首记录"), tr("下一首(&N)"));
    connect(recordNextAction, &QAction::triggered, browser, &LumoWidget::recordNext);
    connect(browser, &LumoWidget::recordNextEnabled, recordNextAction, &QAction::setEnabled);
    recordNextAction->setIcon(QIcon(QPixmap(iconPath(QStringLiteral("next")))));
    recordMenu->addAction(recordNextAction);
    toolBar->addAction(recordNextAction);

    recordLastAction = newAction(tr("最后一首记录"), tr("最后一首条(&L)"));
    connect(recordLastAction, &QAction::triggered, browser, &LumoWidget::recordLast);
    connect(browser, &LumoWidget::recordLastEnabled, recordLastAction, &QAction::setEnabled);
    recordLastAction->setIcon(QIcon(QPixmap(iconPath(QStringLiteral("last")))));
    recordMenu->addAction(recordLastAction);
    toolBar->addAction(recordLastAction);

    recordMenu->addSeparator();
    toolBar->addSeparator();

    recordRandomAction = newAction(tr("乱翻书"), tr("乱翻书"));
    connect(recordRandomAction, &QAction::triggered, browser, &LumoWidget::recordRandom);
    recordMenu->addAction(recordRandomAction);

    recordNumberAction = newAction(tr("第...首"), tr("第...首"));
    connect(recordNumberAction, &QAction::triggered, browser, &LumoWidget::recordNumber);
    recordMenu->addAction(recordNumberAction);

    // History
    QMenu *historyMenu = menuBar()->addMenu(tr("历史(&I)"));
    historyPrevAction = newAction(tr("上一首历史记录"), tr("上一首(&P)"));
    connect(historyPrevAction, &QAction::triggered, browser, &LumoWidget::historyPrev);
    connect(browser, &LumoWidget::historyPrevEnabled, historyPrevAction, &QAction::setEnabled);
    historyPrevAction->setIcon(QIcon(QPixmap(iconPath(QStringLiteral("hprev")))));
    historyMenu->addAction(historyPrevAction);
    toolBar->addAction(historyPrevAction);

    historyNextAction = newAction(tr("下一首历史记录"), tr("下一首(&N)"));
    connect(historyNextAction, &QAction::triggered, browser, &LumoWidget::historyNext);
    connect(browser, &LumoWidget::historyNextEnabled, historyNextAction, &QAction::setEnabled);
    historyNextAction->setIcon(QIcon(QPixmap(iconPath(QStringLiteral("hnext")))));
    historyMenu->addAction(historyNextAction);
    toolBar->addAction(historyNextAction);

    historyMenu->addSeparator();
    clearHistoryAction = newAction(tr("清空历史记录"), tr("清空历史记录(&C)"));
    connect(clearHistoryAction, &QAction::triggered, browser, &LumoWidget::clearHistory);
    historyMenu->addAction(clearHistoryAction);

    // Bookmark
    bookmarkMenu = menuBar()->addMenu(tr("书签(&B)"));
    addBookmarkAction = newAction(tr("添加书签"), tr("添加书签(&A)"));
    connect(addBookmarkAction, &QAction::triggered, browser, &LumoWidget::addBookmark);
    bookmarkMenu->addAction(addBookmarkAction);
    modifyBookmarkAction = newAction(tr("修改书签"), tr("修改书签(&M)"));
    connect(modifyBookmarkAction, &QAction::triggered, browser, &LumoWidget::modifyBookmark);
    bookmarkMenu->addAction(modifyBookmarkAction);
    clearBookmarkAction = newAction(tr("清空书签"), tr("清空书签(&C)"));
    connect(clearBookmarkAction, &QAction::triggered, browser, &LumoWidget::clearBookmark);
    bookmarkMenu->addAction(clearBookmarkAction);
    bookmarkMenu->addSeparator();
    // The entries themselves reach bookmark(int) one by one (see bookmarkChanged), so the
    // three commands above never do.
    connect(this, &LumoMainWindow::selectBookmark, browser, &LumoWidget::selectBookmark);

    // Help
    QMenu *helpMenu = menuBar()->addMenu(tr("帮助(&H)"));
    QAction *aboutItem = helpMenu->addAction(tr("关于(&A)"));
    aboutItem->setShortcut(QKeySequence(Qt::Key_F1));
    connect(aboutItem, &QAction::triggered, this, &LumoMainWindow::about);
    QAction *aboutQtItem = helpMenu->addAction(tr("关于Qt(&Q)"));
    connect(aboutQtItem, &QAction::triggered, this, &LumoMainWindow::aboutQt);

    // Status bar, left to right: total, running number, poet's count.
    poemCountLabel = new QLabel(this);
    statusBar()->addPermanentWidget(poemCountLabel, 0);
    poemIndexLabel = new QLabel(this);
    statusBar()->addPermanentWidget(poemIndexLabel, 0);
    poetCountLabel = new QLabel(this);
    statusBar()->addPermanentWidget(poetCountLabel, 0);

    connect(browser, &LumoWidget::poemCount, this, &LumoMainWindow::poemCount);
    connect(browser, &LumoWidget::poetCount, this, &LumoMainWindow::poetCount);
    connect(browser, &LumoWidget::poemIndex, this, &LumoMainWindow::poemIndex);
    connect(browser, &LumoWidget::bookmarkChanged, this, &LumoMainWindow::bookmarkChanged);

    // Everything initialize() reports must find its receiver already connected.
    browser->initialize();

    setFocusProxy(browser);
    setCentralWidget(browser);
    showMaximized();
}

QString LumoMainWindow::iconPath(const QString &name)
{
    const QString local = QStringLiteral("img/") + name + QStringLiteral(".xpm");
    if (QFile::exists(local))
        return local;
    return QStringLiteral(":/lumo/img/") + name + QStringLiteral(".xpm");
}

QAction *LumoMainWindow::newAction(const QString &description, const QString &menuText)
{
    auto *action = new QAction(menuText, this);
    action->setToolTip(description);
    action->setStatusTip(description);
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

    int index = 0;
    for (const Bookmark &bm : bml) {
        // The text is only shown; the entry's identity is its data, so "&" is doubled
        // to appear as itself instead of as a mnemonic mark.
        QString text = bm.text;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry = bookmarkMenu->addAction(text);
        entry->setData(QVariant::fromValue(bm));
        connect(entry, &QAction::triggered, this, [this, index] { bookmark(index); });
        ++index;
    }
}

void LumoMainWindow::bookmark(int index)
{
    if (!bookmarkMenu || index < 0)
        return;
    int position = 0;
    const QList<QAction *> actions = bookmarkMenu->actions();
    for (QAction *action : actions) {
        if (action->data().metaType() != QMetaType::fromType<Bookmark>())
            continue;
        if (position == index) {
            emit selectBookmark(action->data().value<Bookmark>());
            return;
        }
        ++position;
    }
}

void LumoMainWindow::poemCount(int count)
{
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
        tr("0.0.1版"),
        QString(),
        tr("诗词数据取自 chinese-poetry 中华古典诗词数据库"),
        tr("数据主页：https://github.com/chinese-poetry/chinese-poetry"),
        tr("联系邮箱：lumo@example.org"),
        QString(),
        tr("作者：Lumo 开发组"),
        tr("主页：https://lumo.example.org"),
        tr("邮箱：lumo-team@example.org"),
        tr("发布日期：2026年12月22日"),
    };
    QMessageBox::about(this, tr("Lumo Qt版"), lines.join(QLatin1Char('\n')));
}

void LumoMainWindow::aboutQt()
{
    QMessageBox::aboutQt(this, tr("关于Qt"));
}
