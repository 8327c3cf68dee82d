/*
 * Shows the model's rows in a list under a status line. Resets, inserted rows and finished counts
 * all lead to showStatus(), which writes the line afresh from the model's present state, so it
 * needs no record of what came before; a failure takes precedence over any count. Painting the
 * rows is what sets off the counting, through an event filter on the viewport. An activated row
 * leaves as a signal, for a poem or for a poet.
 */
#include "searchui/SearchDock.h"

#include "searchui/HitDelegate.h"
#include "searchui/ResultsView.h"
#include "searchui/SearchResultModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

SearchDock::SearchDock(SearchResultModel *rows, QWidget *parent)
    : QDockWidget(tr("搜索结果"), parent), model(rows)
{
    // QMainWindow::saveState() tells docks apart by this name.
    setObjectName(QStringLiteral("searchDock"));
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    status = new QLabel(box);
    status->setObjectName(QStringLiteral("searchStatus"));
    status->setWordWrap(true);
    results = new ResultsView(model, box);
    results->setObjectName(QStringLiteral("results"));
    results->setItemDelegate(new HitDelegate(results));
    results->setRootIsDecorated(false);
    // Lets the view measure one row for all, so every row must keep the same height.
    results->setUniformRowHeights(true);
    results->setAlternatingRowColors(true);
    results->setSelectionBehavior(QAbstractItemView::SelectRows);
    results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results->header()->setStretchLastSection(true);
    results->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The width of one Chinese character in the dock's font; the columns are sized in multiples of
    // it.
    const int em = fontMetrics().horizontalAdvance(QChar(0x6C34));
    // Room for a short title with both of the delegate's marks after it (「选」（另见 2 处）).
    results->header()->resizeSection(SearchResultModel::TitleColumn, 14 * em);
    results->header()->resizeSection(SearchResultModel::PoetColumn, 7 * em);
    // The columns scroll: the dock may be narrower than they are.
    results->setMinimumWidth(8 * em);
    layout->addWidget(status);
    layout->addWidget(results);
    setWidget(box);

    // The count begins when the first page has been painted.
    results->viewport()->installEventFilter(this);
    // Only a poet's row gives a two-part PoetRole; a poem's row gives an invalid variant, which
    // reads as an empty list and falls to the else branch.
    connect(results, &QTreeView::activated, this, [this](const QModelIndex &index) {
        const QStringList poet = index.data(SearchResultModel::PoetRole).toStringList();
        if (poet.size() == 2)
            emit poetChosen(poet.at(0), poet.at(1));
        else
            emit poemChosen(index.data(Qt::UserRole).toInt(),
                            index.data(SearchResultModel::CursorRole).toByteArray());
    });
    // Connected after the view has taken the model, so on a reset the view has already dropped its
    // current row when showStatus() looks for one.
    connect(model, &SearchResultModel::modelReset, this, &SearchDock::showStatus);
    connect(model, &SearchResultModel::rowsInserted, this, &SearchDock::showStatus);
    connect(model, &SearchResultModel::counted, this, &SearchDock::showStatus);
    connect(model, &SearchResultModel::failed, this, &SearchDock::showFailure);
}

void SearchDock::showStatus()
{
    // Rows found before a failure stay, and so does the failure.
    if (!model->failure().isEmpty()) {
        showFailure(model->failure(), model->indexUnusable());
        return;
    }
    // The query as typed: 蘇軾 stays 蘇軾.
    const QString words = model->query();
    const QLocale locale;
    if (model->isList()) {
        // Until the session has a count, a list shows the rows it has so far.
        const int found = model->count().value_or(model->rowCount());
        // Both values go into one arg() call: chained calls would replace a "%2" typed in the
        // query itself.
        status->setText(tr("%1：共 %2 首").arg(words, locale.toString(found)));
    } else if (const std::optional<int> found = model->count()) {
        status->setText(*found == 0
                            ? tr("没有找到含“%1”的作品").arg(words)
                            : tr("含“%1”的作品共 %2 首").arg(words, locale.toString(*found)));
    } else if (model->rowCount() > 0) {
        status->setText(tr("含“%1”的作品：正在计数…").arg(words));
    } else {
        status->setText(tr("正在搜索“%1”…").arg(words));
    }
    // A new search starts at its first row.
    if (model->rowCount() > 0 && !results->currentIndex().isValid())
        results->setCurrentIndex(model->index(0, 0));
}

void SearchDock::showPoemRow(const QByteArray &cursor)
{
    const int row = model->rowOf(cursor);
    // An entry that is not listed gives -1 and leaves the current row as it is.
    if (row >= 0)
        results->setCurrentIndex(model->index(row, 0));
}

void SearchDock::focusResults()
{
    if (!isVisible() || model->rowCount() == 0)
        return;
    if (!results->currentIndex().isValid())
        results->setCurrentIndex(model->index(0, 0));
    results->setFocus(Qt::OtherFocusReason);
}

bool SearchDock::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the viewport paints, so the zero timer puts the counting off until
    // the event loop is back and the rows are drawn.
    if (watched == results->viewport() && event->type() == QEvent::Paint && model->isCounting())
        QTimer::singleShot(0, model, &SearchResultModel::startCounting);
    // The paint event must go on, or the rows would never be drawn.
    return QDockWidget::eventFilter(watched, event);
}

void SearchDock::showFailure(const QString &reason, bool indexUnusable)
{
    status->setText(indexUnusable ? tr("搜索失败：%1。").arg(reason) + rebuildHint()
                                  : tr("搜索失败，请稍后再试：%1").arg(reason));
}

QString SearchDock::rebuildHint()
{
    return tr("请在“系统”菜单中选择“重建搜索索引…”。");
}

void SearchDock::showUnavailable(const QString &reason)
{
    // Stands until the next model signal rewrites the line.
    status->setText(reason + rebuildHint());
}
