/*
 * Draws a result cell's title with the found words highlighted, then the small marks for
 * anthologies and the reader's note, then a note of how many repeats there are. marksOf() settles
 * where the marks go, and painting, the rectangle queries and the tooltip all take their places
 * from it, so that what is drawn and what reacts to the mouse agree. sizeHint() reserves the same
 * widths separately, so a change to the marks' text, font or gaps has to be made in both. Nothing
 * is kept between calls: everything is read from the model index each time.
 */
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

// Scales the cell's own font, so a 10 point title gets 8.5 point marks. Measuring and drawing must
// both go through here, or the rectangles would not fit the text.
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

// Both marks run together as one string and share one rectangle; empty means that neither applies.
QString HitDelegate::markText(const QModelIndex &index)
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

QString HitDelegate::repeatNote(int others)
{
    return tr("（另见 %1 处）").arg(others);
}

// A part that does not apply stays a null rectangle, which callers test with isNull() and which
// contains no point.
HitDelegate::Marks HitDelegate::marksOf(const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const QString marked = markText(index);
    const bool selected = !marked.isEmpty();
    const int others = index.data(SearchResultModel::RepeatsRole).toInt();
    if (!selected && others <= 0)
        return {};
    // The option handed in does not yet carry the index's text; initStyleOption() fills it in, and
    // the title's width is measured from that.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QRect area = textArea(opt);
    const QFontMetrics metrics(markFont(opt.font));
    const int markWidth = selected ? metrics.horizontalAdvance(marked) : 0;
    const int noteWidth = others > 0 ? metrics.horizontalAdvance(repeatNote(others)) : 0;
    const int both = markWidth + noteWidth + (selected && others > 0 ? markGap : 0);
    // With the area from 10 to 200, marks 40 wide and a title of 80, the marks start at min(94,
    // 160) = 94; a title of 180 gives min(194, 160) = 160, and paint() cuts the title short there.
    const int text = QFontMetrics(opt.font).horizontalAdvance(opt.text);
    // Right after the title; at the cell's end when the title fills it.
    int left = std::min(area.left() + text + markGap, area.right() - both);
    Marks marks;
    if (selected) {
        marks.select = QRect(left, area.top(), markWidth, area.height());
        left += markWidth + markGap;
    }
    // Without a mark before it, `left` has not moved and the repeat note follows the title
    // directly.
    if (others > 0)
        marks.repeat = QRect(left, area.top(), noteWidth, area.height());
    return marks;
}

QRect HitDelegate::markRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return marksOf(option, index).select;
}

QRect HitDelegate::repeatRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return marksOf(option, index).repeat;
}

QSize HitDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QFontMetrics metrics(markFont(option.font));
    const QString marked = markText(index);
    // One gap for each part shown, as in marksOf(): one after the title, one between the two
    // parts.
    if (!marked.isEmpty())
        size.rwidth() += markGap + metrics.horizontalAdvance(marked);
    const int others = index.data(SearchResultModel::RepeatsRole).toInt();
    if (others > 0)
        size.rwidth() += markGap + metrics.horizontalAdvance(repeatNote(others));
    return size;
}

bool HitDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                            const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QStringList anthologies = index.data(SearchResultModel::AnthologiesRole).toStringList();
    const bool noted = index.data(SearchResultModel::NotedRole).toBool();
    if (event && event->type() == QEvent::ToolTip && (!anthologies.isEmpty() || noted)
        && markRect(option, index).contains(event->pos())) {
        // One rectangle covers both marks, so the tip has a line for each that is shown.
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
    const Marks marks = marksOf(option, index);
    const QRect markAt = marks.select;
    const QRect noteAt = marks.repeat;
    // A row with nothing to highlight or mark is left entirely to the base class.
    if (spans.isEmpty() && markAt.isNull() && noteAt.isNull()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Kept before the option's text is cleared, since the layout below draws from it; left in the
    // option, the title would be drawn twice.
    const QString text = opt.text;
    // The background and the selection as the style draws them, the text here.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QRect area = textArea(opt);
    // The title ends a gap before whichever part comes first; the anthology and note marks precede
    // the repeat note.
    if (!markAt.isNull() || !noteAt.isNull())
        area.setRight((markAt.isNull() ? noteAt : markAt).left() - markGap);
    // The spans count positions in the displayed title, so the text given to the layout must stay
    // unaltered.
    QList<QTextLayout::FormatRange> found;
    for (const SearchText::Span &s : spans) {
        QTextLayout::FormatRange mark;
        mark.start = s.start;
        mark.length = s.length;
        mark.format.setFontWeight(QFont::Bold);
        mark.format.setBackground(QColor(255, 224, 130));
        // Black is fixed because the highlight behind it is always light, even on a selected row
        // whose pen may be white.
        mark.format.setForeground(QColor(Qt::black));
        found << mark;
    }
    QTextLayout layout(text, opt.font);
    layout.setFormats(found);
    QTextOption textOption;
    // Only one line is created and drawn, so the title must not wrap.
    textOption.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const bool selected = opt.state & QStyle::State_Selected;
    // Centres the line: 20 high in an area of 30, it starts 5 below the top.
    const qreal y = area.top() + (area.height() - line.height()) / 2;
    painter->save();
    // Cuts off a long title before the marks; restore() lifts the clip, which would otherwise hide
    // them.
    painter->setClipRect(area);
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, QPointF(area.left(), y));
    painter->restore();
    if (!markAt.isNull()) {
        // The mark in a seal's red, apart from the words found.
        painter->save();
        painter->setFont(markFont(opt.font));
        painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText)
                                 : QColor(178, 34, 34));
        painter->drawText(markAt, Qt::AlignLeft | Qt::AlignVCenter, markText(index));
        painter->restore();
    }
    if (!noteAt.isNull()) {
        // A note, not a mark: in the text's own colour, lighter.
        painter->save();
        painter->setFont(markFont(opt.font));
        painter->setPen(
            opt.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(noteAt, Qt::AlignLeft | Qt::AlignVCenter,
                          repeatNote(index.data(SearchResultModel::RepeatsRole).toInt()));
        painter->restore();
    }
}
