#pragma once

#include <QStyledItemDelegate>

// One draft in the desk's list: its title in bold, and under it its first clause, quieter,
// each cut short with an ellipsis where the list is narrow.
class DraftDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
