/*
 * Paints a draft's row in two passes: the style draws the background and selection, then the title
 * and the clause are drawn by hand over it. The texts come from the model's own roles rather than
 * from its joined display text, so each line gets its own font, strength and ellipsis. The size
 * hint uses the same fonts and padding as the painting, and the two must change together.
 */
#include "draftsui/DraftDelegate.h"

#include "drafts/DraftModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {
constexpr int padding = 4;

// Shared by paint and sizeHint, so the title's height is measured in the font it is drawn with.
QFont titleFont(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}
} // namespace

void DraftDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // This also fills in the display text, title and clause together, which the style would draw
    // beneath the lines painted below.
    initStyleOption(&opt, index);
    // The row's background and selection as the style draws them, without its text.
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QString title = index.data(DraftModel::TitleRole).toString().trimmed();
    if (title.isEmpty())
        title = DraftModel::untitled();
    const QString clause = index.data(DraftModel::FirstClauseRole).toString();
    const QRect area = option.rect.adjusted(padding, padding, -padding, -padding);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    QColor ink = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    const QFont bold = titleFont(option.font);
    const QFontMetrics titleMetrics(bold);
    painter->setFont(bold);
    painter->setPen(ink);
    QRect line(area.left(), area.top(), area.width(), titleMetrics.height());
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(title, Qt::ElideRight, line.width()));
    if (!clause.isEmpty()) {
        const QFontMetrics metrics(option.font);
        // Quieter than the title, still legible on the selection.
        ink.setAlphaF(selected ? 0.85 : 0.6);
        painter->setFont(option.font);
        painter->setPen(ink);
        // bottom() is the last pixel row inside the rectangle: a title at top 4 and 20 high ends
        // at 23, so the clause starts at 24.
        line = QRect(area.left(), line.bottom() + 1, area.width(), metrics.height());
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(clause, Qt::ElideRight, line.width()));
    }
    painter->restore();
}

QSize DraftDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index);
    // The clause's line is counted even for a draft without one, since the list relies on uniform
    // item sizes. Font heights of 18 and 17 give 18 + 17 + 8 = 43.
    const int height = QFontMetrics(titleFont(option.font)).height()
        + QFontMetrics(option.font).height() + 2 * padding;
    return {QFontMetrics(option.font).averageCharWidth() * 16, height};
}
