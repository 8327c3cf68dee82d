#include "browser/PoemCanvas.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

PoemCanvas::PoemCanvas(QWidget *parent) : QWidget(parent), head(new QLabel(this))
{
    head->setObjectName(QStringLiteral("poemHeader"));
    head->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    head->setWordWrap(true);
    head->setTextFormat(Qt::RichText);
    head->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void PoemCanvas::show(const PoemLayout &layout, int headerHeight, const QList<QRectF> &marks)
{
    laid = layout;
    top = headerHeight;
    marked = marks;
    update();
}

void PoemCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.translate(0, top);
    const QRectF exposed = QRectF(event->rect()).translated(0, -top);
    for (const QRectF &box : marked)
        if (box.intersects(exposed))
            painter.fillRect(box, QColor(255, 224, 130));
    painter.setFont(laid.font());
    painter.setPen(palette().color(QPalette::Text));
    const double height = QFontMetricsF(laid.font()).height();
    for (const PoemLayout::Row &row : laid.rows()) {
        // Only the rows in the exposed part: a long poem is mostly off screen.
        if (row.baseline.y() + height < exposed.top())
            continue;
        if (row.baseline.y() - height > exposed.bottom())
            break;
        painter.drawText(row.baseline, row.text);
    }
}
