#include "browser/ListFilter.h"

#include "text/SearchText.h"

ListFilter::ListFilter(QObject *parent) : QSortFilterProxyModel(parent) { }

void ListFilter::setSourceModel(QAbstractItemModel *source)
{
    if (source == sourceModel())
        return;
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    recheck();
    // Connected before the proxy's own handlers, which run the filter on the new rows.
    if (source) {
        connect(source, &QAbstractItemModel::modelReset, this, &ListFilter::recheck);
        connect(source, &QAbstractItemModel::layoutChanged, this, &ListFilter::recheck);
        connect(source, &QAbstractItemModel::dataChanged, this, &ListFilter::recheck);
        connect(source, &QAbstractItemModel::rowsInserted, this, &ListFilter::recheck);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &ListFilter::recheck);
        connect(source, &QAbstractItemModel::rowsMoved, this, &ListFilter::recheck);
    }
    QSortFilterProxyModel::setSourceModel(source);
}

void ListFilter::setText(const QString &text)
{
    if (text == typed)
        return;
    typed = text;
    needle = SearchText::normalize(text);
    invalidateFilter();
}

void ListFilter::type(const QString &characters)
{
    setText(typed + characters);
}

void ListFilter::erase()
{
    qsizetype n = typed.size();
    if (n == 0)
        return;
    if (n >= 2 && typed.at(n - 1).isLowSurrogate() && typed.at(n - 2).isHighSurrogate())
        --n;
    setText(typed.left(n - 1));
}

void ListFilter::clear()
{
    setText(QString());
}

int ListFilter::position(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return mapToSource(index(row, 0)).row();
}

int ListFilter::row(int position) const
{
    if (!sourceModel() || position < 0 || position >= sourceModel()->rowCount())
        return -1;
    return mapFromSource(sourceModel()->index(position, 0)).row();
}

bool ListFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (needle.isEmpty())
        return true;
    if (stale)
        takeNames(sourceParent);
    return sourceRow < names.size() && names.at(sourceRow).contains(needle, Qt::CaseInsensitive);
}

// Reading and comparing the names costs a fraction of a millisecond; normalizing 9,800
// of them several.
void ListFilter::takeNames(const QModelIndex &parent) const
{
    const QAbstractItemModel *source = sourceModel();
    const int rows = source->rowCount(parent);
    QStringList current;
    current.reserve(rows);
    for (int r = 0; r < rows; ++r)
        current << source->index(r, 0, parent).data(filterRole()).toString();
    if (current != shown) {
        names = SearchText::normalizeAll(current);
        shown = current;
    }
    stale = false;
}
