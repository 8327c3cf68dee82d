#pragma once

#include <QSortFilterProxyModel>

// The counts in the order the reader clicked, except that a row that found nothing (a
// dynasty of no hit) sorts last either way: it stays in the table, below those with a count.
class CountsSortModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
