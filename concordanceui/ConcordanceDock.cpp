/*
 * Hosts the concordance view in a bottom dock and decides when a search is worth counting. An
 * explicit request opens and focuses the dock, while a newer search only refreshes it when it is
 * already open. Both skip the work when the same words are on show and complete.
 */
#include "concordanceui/ConcordanceDock.h"

#include "concordanceui/ConcordanceView.h"

#include <QMainWindow>
#include <QTableView>

ConcordanceDock::ConcordanceDock(const DisplayScript *script, QMainWindow *mainWindow)
    : QDockWidget(tr("用例"), mainWindow), window(mainWindow)
{
    setObjectName(QStringLiteral("concordanceDock"));
    concordance = new ConcordanceView(script, this);
    concordance->setObjectName(QStringLiteral("concordance"));
    setWidget(concordance);
    window->addDockWidget(Qt::BottomDockWidgetArea, this);
    hide();
    connect(concordance, &ConcordanceView::poemChosen, this, &ConcordanceDock::poemChosen);
}

void ConcordanceDock::showConcordance(const QStringList &words, const QString &query)
{
    if (words.isEmpty()) {
        emit message(tr("请先搜索一个词，再看它的用例"));
        return;
    }
    // The same words are counted again only if the server went away during the last count.
    if (concordance->words() != words || concordance->incomplete())
        concordance->showWords(words, query);
    // Read before show(), which would make it true each time. A window 1000 pixels high gives the
    // dock 400.
    const bool shown = isVisible();
    show();
    raise();
    // Opened at two fifths of the window's height; opened again, as the reader left it.
    if (!shown && !isFloating())
        window->resizeDocks({this}, {window->height() * 2 / 5}, Qt::Vertical);
    concordance->kwicView()->setFocus(Qt::OtherFocusReason);
}

void ConcordanceDock::followSearch(const QStringList &words, const QString &query)
{
    if (!isVisible() || words.isEmpty())
        return;
    if (concordance->words() != words || concordance->incomplete())
        concordance->showWords(words, query);
}
