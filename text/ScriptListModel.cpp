/*
 * Serves stored strings to views and converts them only on demand. data() passes the display role
 * to shown(), which fills a cache kept for each script. A change of script therefore only
 * announces new data, and the rows are read again from the other cache, while setTexts() empties
 * them all.
 */
#include "text/ScriptListModel.h"

ScriptListModel::ScriptListModel(const DisplayScript *displayScript, QObject *parent)
    : QAbstractListModel(parent), script(displayScript)
{
    connect(displayScript, &DisplayScript::changed, this, &ScriptListModel::scriptChanged);
}

void ScriptListModel::setTexts(const QStringList &texts)
{
    beginResetModel();
    stored = texts;
    // The caches are indexed by row, so they cannot outlive the old list. An empty done list tells
    // shown() to size both anew.
    for (QStringList &c : converted)
        c.clear();
    for (QList<bool> &d : done)
        d.clear();
    // With -1 here, row 0 would equal lastRow + 1 and count as a walk.
    lastRow = -2;
    endResetModel();
}

int ScriptListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(stored.size());
}

QVariant ScriptListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= stored.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return shown(index.row());
    case StoredTextRole:
        return stored.at(index.row());
    case NoteRole:
    case StoredNoteRole:
    case WeightRole:
    case NormalizedTextRole:
    case NormalizedNoteRole:
        return extras ? extras(index.row(), role) : QVariant();
    default:
        return QVariant();
    }
}

QString ScriptListModel::shown(int row) const
{
    const DisplayScript::Script s = script ? script->script() : DisplayScript::Stored;
    if (s == DisplayScript::Stored)
        return stored.at(row);
    QStringList &texts = converted[s];
    QList<bool> &has = done[s];
    if (has.isEmpty()) {
        texts = QStringList(stored.size(), QString());
        has = QList<bool>(stored.size(), false);
    }
    // After a fill, row 0 converts rows 0 to 15. A view that goes on row by row finds those ready,
    // and row 16 then converts 256 rows at once.
    const bool walking = row == lastRow + 1;
    lastRow = row;
    if (!has.at(row)) {
        // This row and the next ones not yet converted: a walking view asks for them next.
        const int wanted = walking ? block : smallBlock;
        QList<int> rows;
        QStringList pending;
        // Rows already converted are passed over without counting, so a block may reach further
        // than its size.
        for (int r = row; r < stored.size() && rows.size() < wanted; ++r) {
            if (!has.at(r)) {
                rows << r;
                pending << stored.at(r);
            }
        }
        // The script is not null here, since a null one returned the stored text above. The
        // results are matched to their rows by position.
        const QStringList result = script->show(pending);
        for (int i = 0; i < rows.size(); ++i) {
            texts[rows.at(i)] = result.at(i);
            has[rows.at(i)] = true;
        }
    }
    return texts.at(row);
}

void ScriptListModel::scriptChanged()
{
    // Not a reset, which would make a view's first entry current.
    if (!stored.isEmpty())
        emit dataChanged(index(0), index(int(stored.size()) - 1), {Qt::DisplayRole, Qt::EditRole});
}
