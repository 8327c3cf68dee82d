#include "browser/SearchResultModel.h"

#include "db/SearchIndex.h"
#include "text/DisplayScript.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>

#include <algorithm>

namespace {

// A step of one search (its generation) that waits behind the window's painting: the rest
// of the first page, or a part of the count.
class StepEvent : public QEvent
{
public:
    static QEvent::Type fill()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    static QEvent::Type count()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    StepEvent(QEvent::Type type, int generation) : QEvent(type), generation(generation) { }
    const int generation;
};

} // namespace

SearchResultModel::SearchResultModel(const DisplayScript *script, QObject *parent)
    : QAbstractTableModel(parent), script(script)
{
    if (script)
        connect(script, &DisplayScript::changed, this, &SearchResultModel::showScript);
}

bool SearchResultModel::search(const QString &query)
{
    const QStringList words = PoemSearch::wordsOf(query);
    if (words.isEmpty())
        return false;
    beginResetModel();
    typed = query;
    rows.clear();
    ++generation;
    counting = false;
    countStarted = false;
    const bool started = searcher.start(words);
    endResetModel();
    if (!started) {
        emit failed(searcher.error(), searcher.indexUnusable());
        return true;
    }
    // The first rows at once: what the first part and the head hold, which for a common
    // word is the whole page. The rest of the page follows behind the first paint, the
    // count once that is shown, a part per turn of the event loop, so that the window
    // stays live while 100,000 hits are counted.
    fetch(pageSize, true);
    counting = searcher.error().isEmpty();
    if (counting && rows.size() < pageSize && canFetchMore(QModelIndex()))
        QCoreApplication::postEvent(this, new StepEvent(StepEvent::fill(), generation),
                                    Qt::LowEventPriority);
    return true;
}

bool SearchResultModel::isStale() const
{
    if (searcher.version().isEmpty())
        return false;
    const std::optional<SearchIndex::Info> live = SearchIndex::info();
    return live && live->version != searcher.version();
}

void SearchResultModel::startCounting()
{
    if (!counting || countStarted)
        return;
    countStarted = true;
    queueCountStep();
}

void SearchResultModel::queueCountStep()
{
    // Low priority, as the window's own repaint requests are: the first page is painted
    // before the count begins, and a step never holds back a paint that came before it.
    QCoreApplication::postEvent(this, new StepEvent(StepEvent::count(), generation),
                                Qt::LowEventPriority);
}

void SearchResultModel::customEvent(QEvent *event)
{
    const bool fill = event->type() == StepEvent::fill();
    if (!fill && event->type() != StepEvent::count()) {
        QAbstractTableModel::customEvent(event);
        return;
    }
    // A step of an earlier search has nothing to do.
    if (static_cast<StepEvent *>(event)->generation != generation)
        return;
    if (fill) {
        // The rest of the first page, unless the view asked for it meanwhile.
        if (rows.size() < pageSize && canFetchMore(QModelIndex()))
            fetch(int(pageSize - rows.size()), false);
    } else if (counting) {
        countStep();
    }
}

void SearchResultModel::countStep()
{
    const bool done = searcher.countStep();
    if (!searcher.error().isEmpty()) {
        counting = false;
        emit failed(searcher.error(), searcher.indexUnusable());
    } else if (done) {
        counting = false;
        emit counted(searcher.count().value_or(0));
    } else {
        queueCountStep();
    }
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int SearchResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size() || index.column() >= ColumnCount)
        return QVariant();
    const Row &row = rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.cells[index.column()];
    case Qt::UserRole:
        return row.id;
    case VersionRole:
        return searcher.version();
    case SpansRole:
        return QVariant::fromValue(row.spans[index.column()]);
    default:
        return QVariant();
    }
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case TitleColumn:
        return tr("标题");
    case PoetColumn:
        return tr("作者");
    case LineColumn:
        return tr("诗句");
    default:
        return QVariant();
    }
}

bool SearchResultModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !searcher.atEnd() && searcher.error().isEmpty();
}

void SearchResultModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        fetch(pageSize, false);
}

void SearchResultModel::fetch(int count, bool quick)
{
    const QList<PoemSearch::Hit> hits = searcher.next(count, quick);
    QList<int> ids;
    for (const PoemSearch::Hit &h : hits)
        ids << h.id;
    const QList<PoemSearch::Row> stored = searcher.rows(ids);
    if (!searcher.error().isEmpty()) {
        emit failed(searcher.error(), searcher.indexUnusable());
        if (stored.isEmpty())
            return;
    }
    QHash<int, PoemSearch::Row> byId;
    for (const PoemSearch::Row &r : stored)
        byId.insert(r.id, r);
    const QStringList words = searcher.words();
    QList<Row> page;
    for (const PoemSearch::Hit &h : hits) {
        if (!byId.contains(h.id))
            continue;
        Row row;
        row.id = h.id;
        row.stored = byId.value(h.id);
        // The first line that holds a word, found in the index's normalized text, which
        // keeps the stored text's lines; the first line when the words are elsewhere.
        const QStringList normalized = h.text.split(QLatin1Char('\n'));
        const QStringList lines = row.stored.text.split(QLatin1Char('\n'));
        qsizetype at = 0;
        for (qsizetype i = 0; i < normalized.size(); ++i) {
            if (std::any_of(words.cbegin(), words.cend(),
                            [&](const QString &w) { return normalized.at(i).contains(w); })) {
                at = i;
                break;
            }
        }
        row.line = lines.value(at).trimmed();
        page.append(row);
    }
    if (page.isEmpty())
        return;
    show(page);
    beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size() + page.size() - 1));
    rows += page;
    endInsertRows();
}

void SearchResultModel::show(QList<Row> &some) const
{
    // One conversion for all texts of the page: one call per text costs more than the
    // conversion itself.
    QStringList stored;
    for (const Row &row : std::as_const(some))
        stored << row.stored.title << row.stored.poet << row.stored.dynasty << row.line;
    const QStringList shown = script ? script->show(stored) : stored;
    const QStringList words = searcher.words();
    for (qsizetype i = 0; i < some.size(); ++i) {
        Row &row = some[i];
        const QString poet = shown.at(4 * i + 1);
        row.cells[TitleColumn] = shown.at(4 * i);
        row.cells[PoetColumn] = tr("%1（%2）").arg(poet, shown.at(4 * i + 2));
        row.cells[LineColumn] = shown.at(4 * i + 3);
        row.spans[TitleColumn] = SearchText::find(row.cells[TitleColumn], words);
        // The name stands first in its cell; the dynasty is not searched.
        row.spans[PoetColumn] = SearchText::find(poet, words);
        row.spans[LineColumn] = SearchText::find(row.cells[LineColumn], words);
    }
}

void SearchResultModel::showScript()
{
    if (rows.isEmpty())
        return;
    show(rows);
    emit dataChanged(index(0, 0), index(int(rows.size()) - 1, ColumnCount - 1));
}
