#pragma once

#include <QStyledItemDelegate>

// Paints a cell of the search results with the words in it marked (the spans of
// SearchResultModel::SpansRole): bold, on a highlight colour.
class HitDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
