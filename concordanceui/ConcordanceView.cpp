/*
 * Puts a search's concordance on screen as two tables, counts on the left and occurrences in
 * context on the right, both filled from one Concordance object that holds the data and the state
 * of the reading. A search enters through showWords(); the steps timer then drives work(), which
 * polls until the hits are in and afterwards reads any pending parts one per tick. rowsChanged()
 * starts that second phase or, with nothing pending, refreshes tables and heading. Clicks in the
 * counts narrow the rows, and a retry timer repeats a search that the server left incomplete.
 */
#include "concordanceui/ConcordanceView.h"

#include "concordance/Concordance.h"
#include "concordanceui/CountBarDelegate.h"
#include "concordanceui/CountsModel.h"
#include "concordanceui/CountsSortModel.h"
#include "concordanceui/KwicModel.h"
#include "text/DisplayScript.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

ConcordanceView::ConcordanceView(const DisplayScript *displayScript, QWidget *parent)
    : QWidget(parent), script(displayScript), logic(std::make_unique<Concordance>())
{
    heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("concordanceHeading"));
    position = new QComboBox(this);
    position->setObjectName(QStringLiteral("position"));
    position->setToolTip(tr("用例在句中的位置"));
    // The items stand in the order of ClausePosition::all(), because the box's handler uses the
    // index to look the position up there again.
    for (const ClausePosition &p : ClausePosition::all())
        position->addItem(p.label());
    order = new QComboBox(this);
    order->setObjectName(QStringLiteral("order"));
    order->setToolTip(tr("用例的排列次序"));
    for (const KwicOrder::Order o : KwicOrder::all())
        order->addItem(KwicOrder::label(o), int(o));
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("concordanceProgress"));
    progress->setMaximumWidth(160);
    progress->hide();
    auto *copy = new QPushButton(tr("复制"), this);
    copy->setToolTip(tr("复制选中的用例"));
    auto *saveRowsButton = new QPushButton(tr("保存用例…"), this);
    saveRowsButton->setToolTip(tr("把全部用例存为 CSV 文件"));
    auto *saveCountsButton = new QPushButton(tr("保存统计…"), this);
    saveCountsButton->setToolTip(tr("把统计存为 CSV 文件"));

    counts = new CountsModel(displayScript, this);
    sortedCounts = new CountsSortModel(this);
    sortedCounts->setSourceModel(counts);
    // Sorts by the values the model gives under this role instead of by the text shown, which for
    // figures would put 10 before 9.
    sortedCounts->setSortRole(Qt::UserRole);
    countsTable = new QTableView(this);
    countsTable->setObjectName(QStringLiteral("counts"));
    countsTable->setModel(sortedCounts);
    countsTable->setSortingEnabled(true);
    countsTable->sortByColumn(CountsModel::Name, Qt::AscendingOrder);
    countsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    countsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    countsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    countsTable->verticalHeader()->hide();
    countsTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    countsTable->setToolTip(tr("单击朝代或诗人，只看其用例；再单击一次，看全部"));
    // A view does not take ownership of its delegates, so the table is made the parent; one
    // delegate serves the three figure columns.
    auto *bars = new CountBarDelegate(countsTable);
    countsTable->setItemDelegateForColumn(CountsModel::Poems, bars);
    countsTable->setItemDelegateForColumn(CountsModel::Occurrences, bars);
    countsTable->setItemDelegateForColumn(CountsModel::PerTenThousand, bars);
    countsTable->horizontalHeader()->setSectionResizeMode(CountsModel::Name, QHeaderView::Stretch);
    // The figures as wide as they need, so that a narrow dock leaves the names their room.
    for (const int figure :
         {CountsModel::Poems, CountsModel::Occurrences, CountsModel::PerTenThousand})
        countsTable->horizontalHeader()->setSectionResizeMode(figure,
                                                              QHeaderView::ResizeToContents);

    kwic = new KwicModel(logic.get(), displayScript, this);
    kwicTable = new QTableView(this);
    kwicTable->setObjectName(QStringLiteral("kwic"));
    kwicTable->setModel(kwic);
    kwicTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    kwicTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    kwicTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    kwicTable->setWordWrap(false);
    kwicTable->verticalHeader()->hide();
    // Rows of one height, so that the view never measures the rows it does not show.
    kwicTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    kwicTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The width of one full-width character is the unit for the columns. The context holds at most
    // 12 characters a side, so 13 units leave one to spare.
    const int character = fontMetrics().horizontalAdvance(QStringLiteral("月"));
    kwicTable->setColumnWidth(KwicModel::Before, character * 13);
    kwicTable->setColumnWidth(KwicModel::After, character * 13);
    kwicTable->setColumnWidth(KwicModel::Poet, character * 6);
    kwicTable->setColumnWidth(KwicModel::Dynasty, character * 4);
    kwicTable->horizontalHeader()->setStretchLastSection(true);
    auto *copyAction = new QAction(tr("复制"), kwicTable);
    copyAction->setShortcut(QKeySequence::Copy);
    // The copy key acts only while this table has the focus, so it does not take the key from
    // other widgets of the window.
    copyAction->setShortcutContext(Qt::WidgetShortcut);
    kwicTable->addAction(copyAction);

    // With an interval of 0 the timer fires whenever the event loop has nothing else waiting, so
    // the window stays responsive between steps. showWords() and rowsChanged() set the interval
    // again for their own phase.
    steps = new QTimer(this);
    steps->setInterval(0);
    retry = new QTimer(this);
    retry->setSingleShot(true);
    retry->setInterval(retryMs);

    auto *bar = new QHBoxLayout;
    bar->addWidget(heading, 1);
    bar->addWidget(progress);
    bar->addWidget(new QLabel(tr("位置："), this));
    bar->addWidget(position);
    bar->addWidget(new QLabel(tr("排序："), this));
    bar->addWidget(order);
    bar->addWidget(copy);
    bar->addWidget(saveRowsButton);
    bar->addWidget(saveCountsButton);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(countsTable);
    split->addWidget(kwicTable);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(split, 1);

    connect(position, &QComboBox::currentIndexChanged, this, [this](int i) {
        logic->setPosition(ClausePosition::all().value(i));
        rowsChanged();
    });
    // The order travels as item data, so here the index in the box need not equal the enum's
    // value.
    connect(order, &QComboBox::currentIndexChanged, this, [this](int i) {
        logic->setOrder(KwicOrder::Order(order->itemData(i).toInt()));
        rowsChanged();
    });
    connect(steps, &QTimer::timeout, this, &ConcordanceView::work);
    // Counted again while shown; a hidden view is counted again when it is opened.
    connect(retry, &QTimer::timeout, this, [this] {
        if (isVisible() && incomplete())
            showWords(searched, typed);
    });
    connect(countsTable, &QTableView::clicked, this, &ConcordanceView::narrowTo);
    // The ordinal goes along with the poem's id because one poem can have several rows, and only
    // the ordinal tells which place to mark.
    connect(kwicTable, &QTableView::activated, this, [this](const QModelIndex &index) {
        const KwicRow row = kwic->row(index.row());
        emit poemChosen(row.id, logic->word(), row.ordinal);
    });
    connect(copy, &QPushButton::clicked, this, &ConcordanceView::copySelected);
    connect(copyAction, &QAction::triggered, this, &ConcordanceView::copySelected);
    connect(saveRowsButton, &QPushButton::clicked, this, &ConcordanceView::saveRowsAsked);
    connect(saveCountsButton, &QPushButton::clicked, this, &ConcordanceView::saveCountsAsked);
    // The heading contains the searched word in the display script, so it has to be written again
    // when the script changes.
    connect(displayScript, &DisplayScript::changed, this, &ConcordanceView::showHeading);
}

// Defined here, where Concordance is a complete type, as the unique_ptr needs in order to delete
// it.
ConcordanceView::~ConcordanceView() = default;

// True when the last search lost the server on the way. The dock asks this to decide whether the
// same words must be counted again, and the retry timer asks it before repeating the search.
bool ConcordanceView::incomplete() const
{
    return !searched.isEmpty() && logic->serverAway();
}

// Starts a new search and drops the state of the one before: the timer is stopped first, so that
// no tick meant for the old search is left running, and the narrowing is forgotten. Returns what
// start() reported; the tables and the heading are refreshed in either case, so a failure shows in
// the heading.
bool ConcordanceView::showWords(const QStringList &words, const QString &query)
{
    searched = words;
    typed = query;
    steps->stop();
    narrowedRow = -1;
    {
        // With signals on, resetting the boxes would run their handlers, and through them
        // rowsChanged(), on the earlier search's data before start() replaces it.
        const QSignalBlocker a(position), b(order);
        position->setCurrentIndex(0);
        order->setCurrentIndex(0);
    }
    const bool ok = logic->start(words);
    counts->setCounts(logic->counts());
    kwic->reload();
    showHeading();
    // The first part's rows are on show; the rest of the hits come in behind them.
    if (logic->reading()) {
        // While the hits are being read, a tick only asks whether they have arrived. Five
        // milliseconds between questions avoids keeping the processor busy with an interval of 0.
        steps->setInterval(5);
        steps->start();
    }
    return ok;
}

// The tests go from the strongest condition to the weakest: no words, server away, another error,
// still reading, and only then the figures. The server's absence comes before the general error
// because it has its own text and sets up a retry.
void ConcordanceView::showHeading()
{
    if (searched.isEmpty()) {
        heading->setText(tr("没有可查的词：请先搜索"));
        return;
    }
    if (logic->serverAway()) {
        // Never a count of the parts that answered passed off as the whole.
        heading->setText(tr("“%1”的用例不完整，数据库恢复回应后重新统计：%2")
                             .arg(script->show(searched.value(0)), logic->error()));
        // Single-shot, so each heading written while the server is away restarts the wait. When it
        // fires, showWords() ends up here again, and the retries go on until the server answers or
        // the view is hidden.
        retry->start();
        return;
    }
    if (!logic->error().isEmpty()) {
        heading->setText(tr("用例读不出：%1").arg(logic->error()));
        return;
    }
    if (logic->reading()) {
        heading->setText(tr("“%1”：正在统计全部作品…").arg(script->show(logic->word())));
        return;
    }
    const QLocale locale;
    int occurrences = 0, poems = 0;
    for (const ConcordanceCounts::Row &r : logic->counts()) {
        // Only the dynasties' rows are added up, since the table lists poets as well. A dynasty
        // with 30 occurrences from poets with 10 and 20 would otherwise count 60.
        if (r.kind == ConcordanceCounts::Row::Dynasty) {
            occurrences += r.occurrences;
            poems += r.poems;
        }
    }
    const QString word = script->show(logic->word());
    // The poems found by the search and the poems with the word at the chosen position are
    // different figures, so the second form gives both. The values are passed to one arg() call,
    // which replaces all markers in a single pass; a "%2" inside the searched word is therefore
    // not taken for a marker.
    if (logic->position().isAnywhere())
        heading->setText(tr("“%1”见于 %2 首，正文中 %3 处；列出 %4 条")
                             .arg(word, locale.toString(logic->poems()),
                                  locale.toString(occurrences),
                                  locale.toString(logic->rowCount())));
    else
        heading->setText(tr("“%1”见于 %2 首；%3：%4 首 %5 处；列出 %6 条")
                             .arg(word, locale.toString(logic->poems()), logic->position().label(),
                                  locale.toString(poems), locale.toString(occurrences),
                                  locale.toString(logic->rowCount())));
}

// Called when the position or order changes and when a phase of reading ends. During the first
// reading it does nothing: the choice is already set in the logic, and work() calls here again
// once the hits are in. If parts are pending it starts the steps and leaves the old rows on show;
// the call after the last step finds nothing pending and refreshes everything.
void ConcordanceView::rowsChanged()
{
    if (logic->reading())
        return;
    if (logic->pending()) {
        progress->setRange(0, logic->steps());
        progress->setValue(logic->progress());
        progress->show();
        // Back from the polling interval to 0, because each tick now does a piece of the work
        // itself.
        steps->setInterval(0);
        steps->start();
        return;
    }
    steps->stop();
    progress->hide();
    counts->setCounts(logic->counts());
    kwic->reload();
    showHeading();
}

// One tick of the steps timer. Polling comes first, as the parts are stepped through only after
// the hits have been read.
void ConcordanceView::work()
{
    if (logic->reading()) {
        // The timer keeps running, so the question is put again at the next tick.
        if (!logic->poll())
            return;
        rowsChanged();
        return;
    }
    // One part of the index a turn: the rows on show stay until all are read.
    if (!logic->step()) {
        steps->stop();
        progress->hide();
        showHeading();
        return;
    }
    progress->setValue(logic->progress());
    // Nothing left to read, so this call takes the branch that stops the timer, hides the progress
    // bar and shows the new rows.
    if (!logic->pending())
        rowsChanged();
}

void ConcordanceView::narrowTo(const QModelIndex &index)
{
    // The click gives a row of the sorted table, while narrowedRow and the counts model use source
    // rows. Keeping the source row means a second click on the same entry is recognised even after
    // the table was sorted differently in between.
    const QModelIndex source = sortedCounts->mapToSource(index);
    if (!source.isValid())
        return;
    if (narrowedRow == source.row()) {
        narrowedRow = -1;
        // An empty list lifts the narrowing, so all rows are shown again.
        logic->narrow({});
        countsTable->clearSelection();
    } else {
        narrowedRow = source.row();
        // The entry carries the list of poets it stands for, so a dynasty and a single poet are
        // narrowed to in the same way.
        logic->narrow(counts->data(source, CountsModel::PoetsRole).value<QList<int>>());
    }
    kwic->reload();
    showHeading();
}

// The selected rows as lines of tab-separated columns, with the text as the table shows it, ready
// to be pasted into a spreadsheet.
QString ConcordanceView::selectedText() const
{
    QList<int> rows;
    for (const QModelIndex &i : kwicTable->selectionModel()->selectedRows())
        rows << i.row();
    // The selection model does not promise the rows from top to bottom; without sorting, the copy
    // could follow the order of the clicks.
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (int r : std::as_const(rows)) {
        QStringList parts;
        for (int c = 0; c < KwicModel::ColumnCount; ++c)
            parts << kwic->index(r, c).data().toString();
        lines << parts.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void ConcordanceView::copySelected()
{
    const QString text = selectedText();
    // With nothing selected the clipboard keeps what it had.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}
