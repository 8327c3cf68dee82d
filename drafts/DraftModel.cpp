/*
 * Serves views from a cached copy of the drafts and patches that copy as the keeper reports a
 * draft stored or removed. A stored draft either replaces its own row or is taken out and inserted
 * at a new place, so views get exact row signals instead of a reset. Until one read of the list
 * has succeeded, each stored draft first triggers another full read.
 */
#include "drafts/DraftModel.h"

#include "drafts/Draft.h"
#include "drafts/DraftKeeper.h"

#include <QLocale>

DraftModel::DraftModel(DraftKeeper *draftKeeper, QObject *parent)
    : QAbstractListModel(parent), keeper(draftKeeper)
{
    connect(keeper, &DraftKeeper::stored, this, &DraftModel::put);
    connect(keeper, &DraftKeeper::removed, this, &DraftModel::drop);
    refresh();
}

QString DraftModel::untitled()
{
    return tr("无题");
}

int DraftModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

QVariant DraftModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const DraftStore::Listed &d = rows.at(index.row());
    // A title of white space alone counts as none here, while TitleRole still returns it as
    // stored.
    const QString title = d.title.trimmed().isEmpty() ? untitled() : d.title.trimmed();
    switch (role) {
    case Qt::DisplayRole:
        // Two lines: the title, and under it the first clause that tells drafts of one
        // title apart.
        return d.firstClause.isEmpty() ? title : title + QLatin1Char('\n') + d.firstClause;
    case Qt::ToolTipRole:
        return tr("%1，改于 %2")
            .arg(title, QLocale().toString(d.changed, QStringLiteral("yyyy-MM-dd HH:mm")));
    case IdRole:
        return d.id;
    case TitleRole:
        return d.title;
    case FirstClauseRole:
        return d.firstClause;
    case ChangedRole:
        return d.changed;
    default:
        return {};
    }
}

bool DraftModel::refresh()
{
    const Reply<QList<DraftStore::Listed>> listed = keeper->list();
    // A failed read returns before the reset begins, so both the rows and the stale flag stay as
    // they were.
    if (!listed.answered())
        return false;
    beginResetModel();
    rows = *listed;
    stale = false;
    endResetModel();
    return true;
}

qint64 DraftModel::idAt(int row) const
{
    // 0 means no such row; DraftList tests for it before it opens or deletes.
    return row >= 0 && row < rows.size() ? rows.at(row).id : 0;
}

int DraftModel::rowOf(qint64 id) const
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == id)
            return i;
    }
    return -1;
}

void DraftModel::put(const Draft &draft)
{
    // The server answers again: the list it did not give before, whole.
    if (stale && refresh())
        return;
    const DraftStore::Listed entry{draft.id, draft.title, draft.firstClause(),
                                   draft.changed.isValid() ? draft.changed
                                                           : QDateTime::currentDateTime()};
    // Its place by its time: a draft just typed into goes first, one put back after a
    // delete where it stood.
    auto placeOf = [&] {
        int place = 0;
        while (place < rows.size() && rows.at(place).id != draft.id
               && rows.at(place).changed > entry.changed)
            ++place;
        return place;
    };
    const int at = rowOf(draft.id);
    const int place = placeOf();
    // The search stops at the draft's own row or at the first row that is not newer. With draft 7
    // at 10:05 and draft 4 at 10:02, storing 4 at 10:03 gives row 1, its own, which is updated in
    // place; storing it at 10:09 gives row 0, so it is removed and inserted there.
    if (at == place) {
        rows[at] = entry;
        emit dataChanged(index(at), index(at));
        return;
    }
    if (at >= 0)
        drop(draft.id);
    const int to = placeOf();
    beginInsertRows(QModelIndex(), to, to);
    rows.insert(to, entry);
    endInsertRows();
}

void DraftModel::drop(qint64 id)
{
    const int at = rowOf(id);
    if (at < 0)
        return;
    beginRemoveRows(QModelIndex(), at, at);
    rows.removeAt(at);
    endRemoveRows();
}
