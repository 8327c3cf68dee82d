#include "concordanceui/CountBarDelegate.h"

#include "concordanceui/CountsModel.h"

#include <QPainter>

void CountBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const QVariant share = index.data(CountsModel::ShareRole);
    if (share.isValid()) {
        // Behind the figure, from the left, in the highlight's colour made light.
        QColor colour = option.palette.highlight().color();
        colour.setAlphaF(0.35f);
        QRect bar = option.rect.adjusted(2, 3, -2, -3);
        bar.setWidth(int(bar.width() * std::clamp(share.toDouble(), 0.0, 1.0)));
        painter->fillRect(bar, colour);
    }
    QStyledItemDelegate::paint(painter, option, index);
}

QSize CountBarDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Room for a bar to show its scale.
    size.setWidth(std::max(size.width(), 110));
    return size;
}
