/*
 * Narrows a source list to the rows whose name or note contains the typed text, and can rank the
 * matches. Typing goes through setText(), which normalizes the text into `needle` and runs the
 * filter again. filterAcceptsRow() and lessThan() compare against normalized copies of the
 * source's texts, which takeNames() reads again when `stale` is set. The copies are indexed by
 * source row, and position() and row() translate between those rows and the narrowed ones.
 */
#include "browser/ListFilter.h"

#include "text/SearchText.h"

ListFilter::ListFilter(QObject *parent) : QSortFilterProxyModel(parent) { }

void ListFilter::setSourceModel(QAbstractItemModel *source)
{
    if (source == sourceModel())
        return;
    // Cuts every connection from the old source to this proxy, so that its later changes no longer
    // reach recheck().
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
    // `typed` keeps what the reader sees and erases; only the normalized form is used for
    // matching.
    needle = SearchText::normalize(text);
    invalidateFilter();
    // Sorted only while something is typed: the whole list keeps its order.
    const int column = rankRole >= 0 && !needle.isEmpty() ? 0 : -1;
    // Column -1 puts the proxy back in the source's order. Without a rank role the column stays -1
    // even while text is typed.
    if (sortColumn() != column)
        sort(column);
}

void ListFilter::setNoteRole(int role)
{
    noteRole = role;
    recheck();
    invalidateFilter();
}

void ListFilter::setNormalizedRoles(int textRole, int notesRole)
{
    normalizedTextRole = textRole;
    normalizedNoteRole = notesRole;
    // The names last taken are normalized either way alike.
}

void ListFilter::setRankRole(int role)
{
    // A negative role means no ranking: setText() then never asks for a sort, and takeNames()
    // leaves the weights empty.
    rankRole = role;
    recheck();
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
    // A character outside the basic plane takes two units and must go as a whole. For one letter
    // and such a pair, n goes from 3 to 2 and left(1) keeps just the letter.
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
    // An invalid index has row -1, so choosing when nothing matches arrives here and gives -1,
    // which the popup takes as no choice.
    if (row < 0 || row >= rowCount())
        return -1;
    return mapToSource(index(row, 0)).row();
}

int ListFilter::row(int position) const
{
    if (!sourceModel() || position < 0 || position >= sourceModel()->rowCount())
        return -1;
    // A source row that the filter hides maps to an invalid index, whose row is also -1.
    return mapFromSource(sourceModel()->index(position, 0)).row();
}

bool ListFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // With nothing to look for every row passes, and the names need not be read at all.
    if (needle.isEmpty())
        return true;
    if (stale)
        takeNames(sourceParent);
    // The size tests keep a row beyond the copies from being read out of range; it simply does not
    // match.
    if (sourceRow < names.size() && names.at(sourceRow).contains(needle, Qt::CaseInsensitive))
        return true;
    return sourceRow < notes.size() && notes.at(sourceRow).contains(needle, Qt::CaseInsensitive);
}

// Orders names that begin with the text first, then larger weights, then source order. With
// weights 5 and 9, the row with 9 comes first if both names begin with the text, but after the
// other if only that one does.
bool ListFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int l = left.row();
    const int r = right.row();
    if (stale)
        takeNames(left.parent());
    const auto begins = [this](int row) {
        return row < names.size() && names.at(row).startsWith(needle, Qt::CaseInsensitive);
    };
    if (begins(l) != begins(r))
        return begins(l);
    // value() gives 0 for a row without a weight, so missing weights tie and the source order
    // decides.
    const int wl = weights.value(l);
    const int wr = weights.value(r);
    if (wl != wr)
        return wl > wr;
    return l < r;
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
    // Compared with the raw texts of the last reading: normalizing is repeated only when one of
    // them differs. Names and notes are checked apart, so a changed note does not cost the names
    // again.
    if (current != shown) {
        names = normalized(current, normalizedTextRole, parent);
        shown = current;
    }
    QStringList currentNotes;
    if (noteRole >= 0) {
        currentNotes.reserve(rows);
        for (int r = 0; r < rows; ++r)
            currentNotes << source->index(r, 0, parent).data(noteRole).toString();
    }
    if (currentNotes != shownNotes) {
        notes = normalized(currentNotes, normalizedNoteRole, parent);
        shownNotes = currentNotes;
    }
    // Weights are plain numbers with nothing to normalize, so they are read afresh each time.
    weights.clear();
    if (rankRole >= 0) {
        weights.reserve(rows);
        for (int r = 0; r < rows; ++r)
            weights << source->index(r, 0, parent).data(rankRole).toInt();
    }
    stale = false;
}

QStringList ListFilter::normalized(const QStringList &texts, int role,
                                   const QModelIndex &parent) const
{
    if (role < 0)
        return SearchText::normalizeAll(texts);
    // What the source knows, and the rest normalized in one call.
    const QAbstractItemModel *source = sourceModel();
    QStringList result;
    result.reserve(texts.size());
    QList<int> missing;
    QStringList rest;
    for (int r = 0; r < texts.size(); ++r) {
        const QVariant known = source->index(r, 0, parent).data(role);
        // An empty but valid value counts as known; only an invalid one sends the text to be
        // normalized here.
        if (known.isValid()) {
            result << known.toString();
        } else {
            // The placeholder keeps the result in step with the rows. If rows 1 and 3 of four are
            // unknown, `missing` is 1, 3 and the two normalized texts go back into exactly those
            // places.
            result << QString();
            missing << r;
            rest << texts.at(r);
        }
    }
    if (!rest.isEmpty()) {
        rest = SearchText::normalizeAll(rest);
        for (int i = 0; i < missing.size(); ++i)
            result[missing.at(i)] = rest.at(i);
    }
    return result;
}
