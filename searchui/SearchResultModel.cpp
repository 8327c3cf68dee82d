/*
 * Turns the session's poets and entries into table rows. The session's started signal rebuilds all
 * rows and entriesAdded appends a page; both go through show(), which converts the texts and finds
 * the words once, so data() can answer cell texts and spans from the stored rows and take the rest
 * from the session. Poets' rows come first, so a row number less the number of poets is the
 * entry's index. Counts and failures are passed on as the session reports them.
 */
#include "searchui/SearchResultModel.h"

#include "search/SearchSession.h"
#include "text/DisplayScript.h"

#include <QLocale>

SearchResultModel::SearchResultModel(SearchSession *searchSession,
                                     const DisplayScript *displayScript, QObject *parent)
    : QAbstractTableModel(parent), session(searchSession), script(displayScript)
{
    // Without a script the texts are shown as stored.
    if (script)
        connect(script, &DisplayScript::changed, this, &SearchResultModel::showScript);
    connect(session, &SearchSession::started, this, &SearchResultModel::reset);
    connect(session, &SearchSession::entriesAdded, this, &SearchResultModel::add);
    connect(session, &SearchSession::counted, this, &SearchResultModel::counted);
    connect(session, &SearchSession::failed, this, &SearchResultModel::failed);
}

void SearchResultModel::setNoted(const std::function<bool(int id)> &noted)
{
    // Emits nothing: rows already drawn take up the new answer when they are next painted, or at
    // once with notesChanged().
    isNoted = noted;
}

void SearchResultModel::notesChanged()
{
    // With no rows, the last index would be row -1, which is no valid range.
    if (!rows.isEmpty())
        emit dataChanged(index(0, TitleColumn), index(int(rows.size()) - 1, TitleColumn),
                         {NotedRole});
}

QString SearchResultModel::query() const
{
    return session->query();
}

bool SearchResultModel::isList() const
{
    // Only the words tell the two apart: a list has a name but no words to mark.
    return session->words().isEmpty();
}

QList<int> SearchResultModel::poemIds() const
{
    QList<int> ids;
    // Counts the model's rows, not the session's entries, so that only poems already shown are
    // given: 51 rows with 1 poet give 50 numbers.
    const qsizetype shown = rows.size() - session->poets().size();
    for (qsizetype i = 0; i < shown; ++i)
        ids << session->entries().at(i).id;
    return ids;
}

int SearchResultModel::rowOf(const QByteArray &cursor) const
{
    const int at = session->indexOf(cursor);
    // With 2 poets' rows ahead, entry 0 is row 2.
    return at < 0 ? -1 : int(session->poets().size()) + at;
}

void SearchResultModel::startCounting()
{
    session->startCounting();
}

std::optional<int> SearchResultModel::count() const
{
    return session->count();
}

bool SearchResultModel::isCounting() const
{
    return session->isCounting();
}

QString SearchResultModel::failure() const
{
    return session->failure();
}

bool SearchResultModel::indexUnusable() const
{
    return session->indexUnusable();
}

void SearchResultModel::reset()
{
    beginResetModel();
    // Takes whatever the session holds by now, which may include entries whose entriesAdded signal
    // is still to come; add() then skips them.
    rows = show(0, int(session->poets().size() + session->entries().size()));
    endResetModel();
}

void SearchResultModel::add(int first, int count)
{
    // With 1 poet and 50 entries shown, a page from entry 50 starts at row 51, which equals
    // rows.size(), and is appended. Had a reset shown it already, there would be more rows than 51
    // and the page would come in twice.
    const int row = int(session->poets().size()) + first;
    // Entries the model has not shown yet: a reset in between shows them all.
    if (row != rows.size())
        return;
    const QList<Shown> page = show(row, count);
    // rowCount() reads the stored rows, so they may grow only between this call and
    // endInsertRows().
    beginInsertRows(QModelIndex(), row, row + count - 1);
    rows += page;
    endInsertRows();
}

QList<SearchResultModel::Shown> SearchResultModel::show(int first, int count) const
{
    const QList<PoemSearch::Poet> poets = session->poets();
    const QList<SearchSource::Entry> &entries = session->entries();
    // One conversion for all texts of the page: one call per text costs more than the
    // conversion itself.
    QStringList stored;
    // Each row puts in exactly four texts, so row n of the page finds its own from 4 * n on. With
    // 2 poets and a page of 3 rows from row 0, the third row is entry 0 and its texts are 8 to 11.
    for (int i = first; i < first + count; ++i) {
        if (i < poets.size()) {
            // The two empty strings keep a poet's row at four texts.
            stored << poets.at(i).poet << poets.at(i).dynasty << QString() << QString();
        } else {
            const SearchSource::Entry &e = entries.at(i - poets.size());
            stored << e.title << e.poet << e.dynasty << e.line;
        }
    }
    const QStringList shown = script ? script->show(stored) : stored;
    const QStringList words = session->words();
    const QLocale locale(QLocale::Chinese, QLocale::China);
    QList<Shown> result(count);
    for (int n = 0; n < count; ++n) {
        Shown &row = result[n];
        const int i = first + n;
        if (i < poets.size()) {
            const QString name = shown.at(4 * n);
            row.cells[TitleColumn] =
                tr("%1（%2）· %3 首")
                    .arg(name, shown.at(4 * n + 1), locale.toString(poets.at(i).poems));
            // Searched in the converted name, since the spans are positions in the text as shown.
            // The other two cells of a poet's row stay empty.
            row.spans[TitleColumn] = SearchText::find(name, words);
            continue;
        }
        const QString source = entries.at(i - poets.size()).source;
        const QString poemPoet = shown.at(4 * n + 1);
        row.cells[TitleColumn] = shown.at(4 * n);
        row.cells[PoetColumn] = tr("%1（%2）").arg(poemPoet, shown.at(4 * n + 2));
        row.spans[TitleColumn] = SearchText::find(row.cells[TitleColumn], words);
        // The name stands first in its cell; the dynasty is not searched.
        row.spans[PoetColumn] = SearchText::find(poemPoet, words);
        // The source follows the line, unmarked.
        const QString line = shown.at(4 * n + 3);
        row.spans[LineColumn] = SearchText::find(line, words);
        // What is added comes after the line, so the spans found in the line alone still fit the
        // cell. A hit in the reader's note takes precedence over a source.
        row.cells[LineColumn] = entries.at(i - poets.size()).inNote
            ? tr("%1（见我的批注）").arg(line)
            : source.isEmpty() ? line
                               : tr("%1（见《%2》）").arg(line, source);
    }
    return result;
}

void SearchResultModel::showScript()
{
    if (rows.isEmpty())
        return;
    // Converts as many rows as are shown, not as many as the session holds: dataChanged must not
    // change the number of rows.
    rows = show(0, int(rows.size()));
    emit dataChanged(index(0, 0), index(int(rows.size()) - 1, ColumnCount - 1));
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
    // The bound is the stored rows: the session may hold entries that are not rows yet.
    if (!index.isValid() || index.row() >= rows.size() || index.column() >= ColumnCount)
        return QVariant();
    const qsizetype poets = session->poets().size();
    const bool poet = index.row() < poets;
    // Null on a poet's row, so each role below that reads the entry has to test it first.
    const SearchSource::Entry *entry = poet ? nullptr : &session->entries().at(index.row() - poets);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return rows.at(index.row()).cells[index.column()];
    case Qt::UserRole:
        return entry ? entry->id : 0;
    case VersionRole:
        return session->version();
    case SpansRole:
        return QVariant::fromValue(rows.at(index.row()).spans[index.column()]);
    case PoetRole: {
        if (!poet)
            return QVariant();
        const PoemSearch::Poet &p = session->poets().at(index.row());
        return QStringList{p.dynastyno, p.poetno};
    }
    case SourceRole:
        return !entry || entry->source.isEmpty() ? QVariant() : QVariant(entry->source);
    case CursorRole:
        return entry ? QVariant(entry->cursor) : QVariant();
    case NotedRole:
        // A plain bool, false also for other cells and while no function is set; calling an empty
        // std::function would throw.
        return entry && index.column() == TitleColumn && isNoted && isNoted(entry->id);
    case AnthologiesRole:
        // Cells without anthologies give an invalid variant, not an empty list.
        return entry && index.column() == TitleColumn && !entry->anthologies.isEmpty()
            ? QVariant(entry->anthologies)
            : QVariant();
    case RepeatsRole:
        return entry && index.column() == TitleColumn && entry->repeats > 0
            ? QVariant(entry->repeats)
            : QVariant();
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
    // Each FetchHold adds one to holds, so nested ones keep the model closed until the last is
    // gone.
    return !parent.isValid() && holds == 0 && session->canFetchMore();
}

void SearchResultModel::fetchMore(const QModelIndex &parent)
{
    // The rows do not come from this call: they arrive through entriesAdded and add().
    if (!parent.isValid())
        session->fetchMore();
}
