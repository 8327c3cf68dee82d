#include "searchui/HitDelegate.h"

#include "searchui/SearchResultModel.h"
#include "text/SearchText.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

void HitDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const
{
    const QList<SearchText::Span> spans =
        index.data(SearchResultModel::SpansRole).value<QList<SearchText::Span>>();
    if (spans.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The background and the selection as the style draws them, the text here.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect area =
        style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
    QList<QTextLayout::FormatRange> marks;
    for (const SearchText::Span &s : spans) {
        QTextLayout::FormatRange mark;
        mark.start = s.start;
        mark.length = s.length;
        mark.format.setFontWeight(QFont::Bold);
        mark.format.setBackground(QColor(255, 224, 130));
        mark.format.setForeground(QColor(Qt::black));
        marks << mark;
    }
    QTextLayout layout(text, opt.font);
    layout.setFormats(marks);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const qreal y = area.top() + (area.height() - line.height()) / 2;
    painter->save();
    painter->setClipRect(area);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
    layout.draw(painter, QPointF(area.left(), y));
    painter->restore();
}
