/*
 * Keeps the layout and its overlays as last handed in and draws them on each paint; the setters
 * store and ask for a repaint. Tips are looked up in the same layout and syllables that the
 * painting uses.
 */
#include "browser/VerticalCanvas.h"

#include "page/PagePainter.h"
#include "page/PinyinStyle.h"
#include "pinyin/PinyinTip.h"

#include <QHelpEvent>
#include <QToolTip>

#include <QPaintEvent>
#include <QPainter>

VerticalCanvas::VerticalCanvas(QWidget *parent) : QWidget(parent) { }

void VerticalCanvas::show(const VerticalLayout &layout, const QList<QRectF> &marks,
                          const QList<CharMark> &tones)
{
    // The spoken cells stay as they were: they are plain rectangles, so a new layout needs
    // setSpoken() with cells of its own.
    laid = layout;
    marked = marks;
    toneMarks = tones;
    update();
}

void VerticalCanvas::setPinyin(const QList<PinyinChoice> &pinyin)
{
    syllables = pinyin;
    update();
}

bool VerticalCanvas::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QPointF at(help->pos());
    for (const PinyinChoice &choice : syllables)
        for (const QRectF &cell : laid.boxes(choice.offset, 1)) {
            // The pointer must be over the pinyin's place beside the character, not its cell;
            // showText() gets the same area and drops the tip once the pointer leaves it.
            const QRectF area = PinyinStyle::rect(cell, PinyinStyle::Placement::Right);
            const QString tip = PinyinTip::of(choice);
            if (area.contains(at) && !tip.isEmpty()) {
                QToolTip::showText(help->globalPos(), tip, this, area.toRect());
                return true;
            }
        }
    QToolTip::hideText();
    event->ignore();
    return true;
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
    // Painted first, so that the characters and marks come over it.
    page.paintSpoken(spoken, exposed);
    page.paintColumns(laid, marked, exposed);
    page.paintTones(laid, toneMarks, exposed);
    page.paintPinyin(laid, syllables, exposed);
}
