#include "browser/SearchResultModel.h"

#include "db/OtherReadings.h"
#include "db/SearchIndex.h"
#include "db/SqlAction.h"
#include "text/DisplayScript.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QLocale>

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
    StepEvent(QEvent::Type type, int stepGeneration) : QEvent(type), generation(stepGeneration) { }
    const int generation;
};

} // namespace

SearchResultModel::SearchResultModel(const DisplayScript *displayScript, QObject *parent)
    : QAbstractTableModel(parent), script(displayScript)
{
    if (displayScript)
        connect(displayScript, &DisplayScript::changed, this, &SearchResultModel::showScript);
}

QString SearchResultModel::failure() const
{
    if (!searcher.serverAway() || searcher.error().isEmpty())
        return searcher.serverAway() ? tr("数据库没有回应") : searcher.error();
    return tr("数据库没有回应（%1）").arg(searcher.error());
}

bool SearchResultModel::search(const QString &query)
{
    // One command to the server: a server that went away is asked again at once when it
    // is back, and a statement unanswered ends the rest.
    const SqlAction action;
    const QStringList words = PoemSearch::wordsOf(query);
    if (words.isEmpty())
        return false;
    beginResetModel();
    typed = query;
    rows.clear();
    current = 0;
    typed = query.trimmed();
    ++generation;
    counting = false;
    countStarted = false;
    const bool started = searcher.start(words);
    for (const PoemSearch::Poet &p : searcher.poets()) {
        Row row;
        row.poet = p;
        rows.append(row);
    }
    if (!rows.isEmpty())
        show(rows);
    endResetModel();
    if (!started) {
        emit failed(failure(), searcher.indexUnusable());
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
    const Reply<SearchIndex::Info> live = SearchIndex::info();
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
    const SqlAction action;
    const bool done = searcher.countStep();
    if (!searcher.error().isEmpty()) {
        counting = false;
        emit failed(failure(), searcher.indexUnusable());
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
    case PoetRole:
        return row.poet ? QVariant(QStringList{row.poet->dynastyno, row.poet->poetno}) : QVariant();
    case SourceRole:
        return row.source.isEmpty() ? QVariant() : QVariant(row.source);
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

QList<int> SearchResultModel::poemIds() const
{
    QList<int> ids;
    for (const Row &row : rows)
        if (!row.poet)
            ids << row.id;
    return ids;
}

int SearchResultModel::rowOf(int id) const
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!rows.at(i).poet && rows.at(i).id == id)
            return int(i);
    return -1;
}

int SearchResultModel::step(int direction)
{
    QList<int> ids = poemIds();
    const qsizetype at = ids.indexOf(current);
    qsizetype next = at < 0 ? (direction > 0 ? 0 : -1) : at + (direction > 0 ? 1 : -1);
    while (direction > 0 && next >= ids.size() && canFetchMore(QModelIndex())) {
        fetchMore(QModelIndex());
        const qsizetype before = ids.size();
        ids = poemIds();
        if (ids.size() == before)
            break;
    }
    if (next < 0 || next >= ids.size())
        return 0;
    current = ids.at(next);
    return current;
}

namespace {

// The first of the lines (normalized) that holds a word, or -1.
qsizetype lineWithWord(const QStringList &normalized, const QStringList &words)
{
    for (qsizetype i = 0; i < normalized.size(); ++i)
        if (std::any_of(words.cbegin(), words.cend(),
                        [&](const QString &w) { return normalized.at(i).contains(w); }))
            return i;
    return -1;
}

} // namespace

void SearchResultModel::fetch(int count, bool quick)
{
    const SqlAction action;
    const QList<PoemSearch::Hit> hits = searcher.next(count, quick);
    const QStringList words = searcher.words();
    QList<int> ids, inAnthologies;
    for (const PoemSearch::Hit &h : hits) {
        ids << h.id;
        if (PoemSearch::inAnthologyAlone(h, words))
            inAnthologies << h.id;
    }
    const QList<PoemSearch::Row> stored = searcher.rows(ids, inAnthologies);
    if (!searcher.error().isEmpty()) {
        emit failed(failure(), searcher.indexUnusable());
        if (stored.isEmpty())
            return;
    }
    QHash<int, PoemSearch::Row> byId;
    for (const PoemSearch::Row &r : stored)
        byId.insert(r.id, r);
    QList<Row> page;
    for (const PoemSearch::Hit &h : hits) {
        if (!byId.contains(h.id))
            continue;
        Row row;
        row.id = h.id;
        row.stored = byId.value(h.id);
        // The first line that holds a word, found in the index's normalized text, which
        // keeps the stored text's lines; the first line when the words are elsewhere.
        const QStringList lines = row.stored.text.split(QLatin1Char('\n'));
        row.line =
            lines
                .value(std::max<qsizetype>(0, lineWithWord(h.text.split(QLatin1Char('\n')), words)))
                .trimmed();
        if (PoemSearch::inAnthologyAlone(h, words)) {
            // The other readings lie line after line in the index as they are stored.
            const QList<OtherReadings::Line> other =
                OtherReadings::lines(row.stored.text, row.stored.anthologies);
            const qsizetype at = lineWithWord(h.anthology.split(QLatin1Char('\n')), words);
            if (at >= 0 && at < other.size()) {
                row.line = other.at(at).text.trimmed();
                row.source = other.at(at).source;
            }
        }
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
    for (const Row &row : std::as_const(some)) {
        if (row.poet)
            stored << row.poet->poet << row.poet->dynasty << QString() << QString();
        else
            stored << row.stored.title << row.stored.poet << row.stored.dynasty << row.line;
    }
    const QStringList shown = script ? script->show(stored) : stored;
    const QStringList words = searcher.words();
    const QLocale locale(QLocale::Chinese, QLocale::China);
    for (qsizetype i = 0; i < some.size(); ++i) {
        Row &row = some[i];
        if (row.poet) {
            const QString name = shown.at(4 * i);
            row.cells[TitleColumn] =
                tr("%1（%2）· %3 首")
                    .arg(name, shown.at(4 * i + 1), locale.toString(row.poet->poems));
            row.spans[TitleColumn] = SearchText::find(name, words);
            continue;
        }
        const QString poemPoet = shown.at(4 * i + 1);
        row.cells[TitleColumn] = shown.at(4 * i);
        row.cells[PoetColumn] = tr("%1（%2）").arg(poemPoet, shown.at(4 * i + 2));
        row.spans[TitleColumn] = SearchText::find(row.cells[TitleColumn], words);
        // The name stands first in its cell; the dynasty is not searched.
        row.spans[PoetColumn] = SearchText::find(poemPoet, words);
        // The source follows the line, unmarked.
        const QString line = shown.at(4 * i + 3);
        row.spans[LineColumn] = SearchText::find(line, words);
        row.cells[LineColumn] =
            row.source.isEmpty() ? line : tr("%1（见《%2》）").arg(line, row.source);
    }
}

void SearchResultModel::showScript()
{
    if (rows.isEmpty())
        return;
    show(rows);
    emit dataChanged(index(0, 0), index(int(rows.size()) - 1, ColumnCount - 1));
}
