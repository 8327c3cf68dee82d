#include "browser/VerticalCanvas.h"

#include "page/PagePainter.h"

#include <QPaintEvent>
#include <QPainter>

VerticalCanvas::VerticalCanvas(QWidget *parent) : QWidget(parent) { }

void VerticalCanvas::show(const VerticalLayout &layout, const QList<QRectF> &marks,
                          const QList<CharMark> &tones)
{
    laid = layout;
    marked = marks;
    toneMarks = tones;
    update();
}

void VerticalCanvas::setSpoken(const QList<QRectF> &cells)
{
    if (cells == spoken)
        return;
    spoken = cells;
    update();
}

void VerticalCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PagePainter::Colours colours;
    colours.text = palette().color(QPalette::Text);
    colours.byLine = palette().color(QPalette::PlaceholderText);
    PagePainter page(painter, colours);
    const QRectF exposed(event->rect());
    page.paintSpoken(spoken, exposed);
    page.paintColumns(laid, marked, exposed);
    page.paintTones(laid, toneMarks, exposed);
}
