#pragma once

#include <QStyledItemDelegate>

// A figure with a bar to scale under it (CountsModel::ShareRole), painted by Lumo itself.
class CountBarDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
