#include "mainwindow/StatusLabels.h"

#include "db/DbSettings.h"
#include "reader/ReaderCore.h"
#include "text/DisplayScript.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>

StatusLabels::StatusLabels(QStatusBar *statusBar, const DisplayScript *displayScript,
                           QObject *parent)
    : QObject(parent), bar(statusBar), script(displayScript)
{
    // Left to right: total, running number, poet's count.
    poemCountLabel = new QLabel(bar);
    bar->addPermanentWidget(poemCountLabel, 0);
    poemIndexLabel = new QLabel(bar);
    bar->addPermanentWidget(poemIndexLabel, 0);
    poetCountLabel = new QLabel(bar);
    bar->addPermanentWidget(poetCountLabel, 0);
    connect(script, &DisplayScript::changed, this, &StatusLabels::showPoetCount);
    // On a classroom's server the reader sees whose history and bookmarks these are.
    bar->setToolTip(serverTip(DbSettings::load()));
}

QString StatusLabels::serverTip(const DbSettings &settings)
{
    const QString server = settings.sslRequired || !settings.sslCa.isEmpty()
        ? tr("服务器：%1（TLS 加密）").arg(settings.server())
        : tr("服务器：%1").arg(settings.server());
    return server + QLatin1Char('\n') + tr("读者：%1").arg(settings.user);
}

void StatusLabels::poemCount(int count)
{
    poemCountLabel->setText(tr("共%1首作品").arg(count));
}

void StatusLabels::poetCount(const QString &poet, int count)
{
    poetName = poet;
    poetTotal = count;
    poetReported = true;
    showPoetCount();
}

void StatusLabels::showPoetCount()
{
    if (!poetReported)
        return;
    // No poet on show (an empty collection): nothing to count.
    if (poetName.isEmpty()) {
        poetCountLabel->clear();
        return;
    }
    // One pass, so a "%2" inside the name stays as it is.
    poetCountLabel->setText(
        tr("%1的作品共%2首").arg(script->show(poetName), QString::number(poetTotal)));
}

void StatusLabels::poemIndex(int index)
{
    // Running numbers start at 1: 0 is no poem on show.
    poemIndexLabel->setText(index > 0 ? tr("当前为总第%1首").arg(index) : QString());
}

void StatusLabels::confirm(const QString &text)
{
    bar->showMessage(text, messageTime);
}

void StatusLabels::exported(const QString &fileName)
{
    confirm(tr("已导出到 %1").arg(QDir::toNativeSeparators(fileName)));
}

void StatusLabels::bookmarkAdded(const Bookmark &bm, bool already)
{
    const QString text = script->show(bm.text);
    confirm(already ? tr("已在书签中：%1").arg(text) : tr("已加入书签：%1").arg(text));
}

void StatusLabels::databaseError(const QString &message)
{
    bar->showMessage(message);
    // The one message that only says the server did not answer goes once it does.
    serverAwayShown = message == ReaderCore::noAnswer();
}

void StatusLabels::databaseAnswered()
{
    if (serverAwayShown)
        bar->clearMessage();
    serverAwayShown = false;
}
