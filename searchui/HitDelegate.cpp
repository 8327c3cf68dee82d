#include "searchui/HitDelegate.h"

#include "searchui/SearchResultModel.h"
#include "text/SearchText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

namespace {

// The room between the title and its mark.
constexpr int markGap = 4;

QFont markFont(const QFont &font)
{
    QFont f = font;
    f.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 0.85 : font.pointSizeF());
    return f;
}

} // namespace

QString HitDelegate::mark()
{
    return tr("「选」");
}

QString HitDelegate::markToolTip(const QStringList &anthologies)
{
    return tr("选本：%1").arg(anthologies.join(tr("、")));
}

QString HitDelegate::noteMark()
{
    return tr("「批」");
}

QString HitDelegate::marksOf(const QModelIndex &index)
{
    QString marks;
    if (!index.data(SearchResultModel::AnthologiesRole).toStringList().isEmpty())
        marks += mark();
    if (index.data(SearchResultModel::NotedRole).toBool())
        marks += noteMark();
    return marks;
}

QRect HitDelegate::textArea(const QStyleOptionViewItem &opt) const
{
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
}

QRect HitDelegate::markRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString marks = marksOf(index);
    if (marks.isEmpty())
        return QRect();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QRect area = textArea(opt);
    const int width = QFontMetrics(markFont(opt.font)).horizontalAdvance(marks);
    const int text = QFontMetrics(opt.font).horizontalAdvance(opt.text);
    // Right after the title; at the cell's end when the title fills it.
    const int left = std::min(area.left() + text + markGap, area.right() - width);
    return QRect(left, area.top(), width, area.height());
}

QSize HitDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString marks = marksOf(index);
    if (!marks.isEmpty())
        size.rwidth() += markGap + QFontMetrics(markFont(option.font)).horizontalAdvance(marks);
    return size;
}

bool HitDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                            const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QStringList anthologies = index.data(SearchResultModel::AnthologiesRole).toStringList();
    const bool noted = index.data(SearchResultModel::NotedRole).toBool();
    if (event && event->type() == QEvent::ToolTip && (!anthologies.isEmpty() || noted)
        && markRect(option, index).contains(event->pos())) {
        QStringList tips;
        if (!anthologies.isEmpty())
            tips << markToolTip(anthologies);
        if (noted)
            tips << tr("有我的批注");
        QToolTip::showText(event->globalPos(), tips.join(QLatin1Char('\n')), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void HitDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const
{
    const QList<SearchText::Span> spans =
        index.data(SearchResultModel::SpansRole).value<QList<SearchText::Span>>();
    const QRect markAt = markRect(option, index);
    if (spans.isEmpty() && markAt.isNull()) {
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

    QRect area = textArea(opt);
    if (!markAt.isNull())
        area.setRight(markAt.left() - markGap);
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
    const bool selected = opt.state & QStyle::State_Selected;
    const qreal y = area.top() + (area.height() - line.height()) / 2;
    painter->save();
    painter->setClipRect(area);
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, QPointF(area.left(), y));
    painter->restore();
    if (markAt.isNull())
        return;
    // The mark in a seal's red, apart from the words found.
    painter->save();
    painter->setFont(markFont(opt.font));
    painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText) : QColor(178, 34, 34));
    painter->drawText(markAt, Qt::AlignLeft | Qt::AlignVCenter, marksOf(index));
    painter->restore();
}
