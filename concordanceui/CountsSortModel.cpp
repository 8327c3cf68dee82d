#include "concordanceui/CountsSortModel.h"

#include "concordanceui/CountsModel.h"

bool CountsSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const bool leftEmpty = left.data(CountsModel::EmptyRole).toBool();
    const bool rightEmpty = right.data(CountsModel::EmptyRole).toBool();
    if (leftEmpty != rightEmpty) {
        // A descending sort reverses what this says: the empty row is last in both.
        const bool emptyLater = sortOrder() == Qt::AscendingOrder;
        return leftEmpty ? !emptyLater : emptyLater;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}
