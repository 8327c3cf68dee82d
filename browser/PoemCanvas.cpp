/*
 * Draws a laid-out poem and answers tooltip requests over its pinyin and tone marks. The owner
 * hands in the layout and its decorations through the setters, which store them and ask for a
 * repaint; painting and hit-testing then read the same stored state. Cells are in the text's
 * coordinates, which begin under the header, so both paths shift by the header's height.
 */
#include "browser/PoemCanvas.h"

#include "page/PagePainter.h"
#include "page/PinyinStyle.h"
#include "page/ToneMarkStyle.h"
#include "pinyin/PinyinTip.h"
#include "prosody/ReadingTip.h"
#include "prosody/RhymeBook.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

PoemCanvas::PoemCanvas(QWidget *parent)
    : QWidget(parent), head(new QLabel(this)), check(new QLabel(this))
{
    head->setObjectName(QStringLiteral("poemHeader"));
    head->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    head->setWordWrap(true);
    head->setTextFormat(Qt::RichText);
    head->setTextInteractionFlags(Qt::TextSelectableByMouse);
    check->setObjectName(QStringLiteral("formCheck"));
    check->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    check->setWordWrap(true);
    check->setTextFormat(Qt::PlainText);
    check->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until there is a check to show; PoemPage leaves room for the line only while it is
    // not hidden.
    check->hide();
}

// Leaves the spoken cells as they were, though they belong to the previous layout, so
// PoemPage::place() calls setSpoken() straight after. This overload also hides QWidget::show() for
// callers that have a PoemCanvas.
void PoemCanvas::show(const PoemLayout &layout, int headerHeight, const QList<QRectF> &marks,
                      const QList<PlacedMark> &toneMarks)
{
    laid = layout;
    top = headerHeight;
    marked = marks;
    tones = toneMarks;
    update();
}

// These hold text offsets, not cells: their boxes are looked up in the current layout at each use,
// so they outlast a relayout of the same text.
void PoemCanvas::setPinyin(const QList<PinyinChoice> &pinyin)
{
    syllables = pinyin;
    update();
}

void PoemCanvas::setSpoken(const QList<QRectF> &cells)
{
    if (cells == spoken)
        return;
    spoken = cells;
    update();
}

bool PoemCanvas::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // Over a pinyin, its 律读, its word and its other readings.
    const auto *asked = static_cast<QHelpEvent *>(event);
    // With a header of 100 pixels, a pointer at y 130 is at 30 in the text.
    const QPointF on = QPointF(asked->pos()) - QPointF(0, top);
    for (const PinyinChoice &choice : syllables)
        for (const QRectF &cell : laid.boxes(choice.offset, 1)) {
            const QRectF area = PinyinStyle::rect(cell, PinyinStyle::Placement::Above);
            const QString tip = PinyinTip::of(choice);
            if (area.contains(on) && !tip.isEmpty()) {
                QToolTip::showText(asked->globalPos(), tip, this, area.translated(0, top).toRect());
                return true;
            }
        }
    // A rhyme's groups over its mark; the readings of a character and why its tone was
    // chosen over the character, and over any other mark.
    const auto *help = static_cast<QHelpEvent *>(event);
    const QPointF at = QPointF(help->pos()) - QPointF(0, top);
    // Tried after the pinyin, which therefore wins where the two overlap.
    for (const PlacedMark &p : tones) {
        const QRectF mark = ToneMarkStyle::markRect(p.cell, ToneMarkStyle::Placement::Below);
        const QRectF area = p.cell.contains(at) ? p.cell : mark;
        if (area.contains(at)) {
            // A pointer in the cell gets the reading even where the mark overlaps it; a mark
            // without a rhyme tip falls back to the reading too.
            const QString rhyme = area == mark ? ToneMarkStyle::tip(p.mark) : QString();
            QString tip = rhyme.isEmpty() ? ReadingTip::of(p.mark, RhymeBook::standard()) : rhyme;
            // What a 词's tune asks of the slot.
            if (!p.mark.note.isEmpty())
                tip += QLatin1Char('\n') + p.mark.note;
            QToolTip::showText(help->globalPos(), tip, this, area.translated(0, top).toRect());
            return true;
        }
    }
    // Takes down a tip still showing from another place.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void PoemCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.translate(0, top);
    const QRectF exposed = QRectF(event->rect()).translated(0, -top);
    // The rows as paper has them; every row that reaches into the exposed part.
    PagePainter::Colours colours;
    colours.text = palette().color(QPalette::Text);
    // Widens the exposed strip by one line each way: with a height of 20, 100 to 150 becomes 80 to
    // 170, so rows whose signs reach into it are drawn too.
    const double height = QFontMetricsF(laid.font()).height();
    PagePainter page(painter, colours);
    // Comes first so that the characters are drawn over the spoken line's ground.
    page.paintSpoken(spoken, exposed);
    page.paintRows(laid, marked, exposed.adjusted(0, -height, 0, height));
    page.paintPinyin(laid, syllables, exposed.adjusted(0, -height, 0, height));
    // In text order, so row by row as well.
    for (const PlacedMark &p : tones) {
        const QRectF area = ToneMarkStyle::markRect(p.cell, ToneMarkStyle::Placement::Below);
        if (area.bottom() < exposed.top())
            continue;
        // Ends the loop, so marks out of row order could be left undrawn.
        if (area.top() > exposed.bottom())
            break;
        ToneMarkStyle::paint(painter, p.mark, p.cell, ToneMarkStyle::Placement::Below);
    }
}
