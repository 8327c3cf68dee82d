/*
 * Shows one poem on a canvas laid out to the height of the viewport. The setters keep their values
 * in the content or the style; those that bear on the layout call relayout(), which lays the poem
 * out for the present viewport and hands the canvas the result with its highlight boxes. Reading
 * begins at the right, so the place in the poem is the distance from the scroll bar's maximum:
 * setStyle() and resizeEvent() take it before a new layout and put it back afterwards.
 */
#include "browser/VerticalPage.h"

#include "browser/PageSetup.h"
#include "browser/VerticalCanvas.h"
#include "page/PoemLayout.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

VerticalPage::VerticalPage(QWidget *parent) : QScrollArea(parent), canvas(new VerticalCanvas)
{
    setObjectName(QStringLiteral("verticalPage"));
    PageSetup::prepare(
        this, canvas, [this] { copy(); }, [this] { emit copyWithPinyinRequested(); });
    // The page is as high as the view: a scroll bar that came and went with the number of
    // columns would change that height and lay the poem out twice.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

const VerticalLayout &VerticalPage::layout() const
{
    return canvas->layout();
}

void VerticalPage::setPoem(const QString &newTitle, const QString &dynasty, const QString &poet,
                           const QString &text, const QString &basis)
{
    if (!content.setPoem(newTitle, dynasty, poet, text, basis))
        return;
    // The layout comes first: toStart() goes to the scroll bar's maximum, which depends on the
    // canvas width set here.
    relayout();
    toStart();
}

void VerticalPage::setMarks(const QList<SearchText::Span> &spans)
{
    if (spans == content.marks)
        return;
    content.marks = spans;
    relayout();
    if (!content.marks.isEmpty()) {
        const QList<QRectF> first = canvas->layout().boxes(content.marks.first().start, 1);
        if (!first.isEmpty()) {
            const QPointF centre = first.first().center();
            // The margin of a third of the view's width brings the mark in with neighbouring
            // columns on both sides, not at the very edge.
            ensureVisible(int(centre.x()), int(centre.y()), viewport()->width() / 3, 40);
        }
    }
}

void VerticalPage::setSpokenLine(const SearchText::Span &line)
{
    if (line == content.spoken)
        return;
    content.spoken = line;
    // The line changes no layout, so its cells come from the one the canvas already holds.
    const QList<QRectF> cells = canvas->layout().boxes(line.start, line.length);
    canvas->setSpoken(cells);
    if (!cells.isEmpty()) {
        const QPointF centre = cells.first().center();
        ensureVisible(int(centre.x()), int(centre.y()), viewport()->width() / 3, 40);
    }
}

void VerticalPage::setToneMarks(const QList<CharMark> &marksToDraw)
{
    content.tones = marksToDraw;
    relayout();
}

void VerticalPage::setPinyin(const QList<PinyinChoice> &pinyin)
{
    content.pinyin = pinyin;
    // Handed over directly, since relayout() passes on marks, tones and the spoken line but no
    // pinyin.
    canvas->setPinyin(pinyin);
}

void VerticalPage::setStyle(const PageStyle &newStyle)
{
    // With a maximum of 1000 and a value of 700 the view is 300 from the right; if the new maximum
    // is 1400, the value becomes 1100.
    const int fromRight = horizontalScrollBar()->maximum() - horizontalScrollBar()->value();
    style = newStyle;
    relayout();
    // As far from the first column as before.
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum() - fromRight);
}

void VerticalPage::copy()
{
    QApplication::clipboard()->setText(content.text);
}

void VerticalPage::resizeEvent(QResizeEvent *event)
{
    // Read before the base class handles the event, which may change the scroll bar's range.
    const int fromRight = horizontalScrollBar()->maximum() - horizontalScrollBar()->value();
    QScrollArea::resizeEvent(event);
    if (viewport()->size() != laidFor) {
        relayout();
        horizontalScrollBar()->setValue(horizontalScrollBar()->maximum() - fromRight);
    }
}

void VerticalPage::wheelEvent(QWheelEvent *event)
{
    int steps = 0;
    if (PageSetup::zoomSteps(event, wheelPending, &steps)) {
        // A zoom event may come to 0 steps; it still must not scroll the page.
        if (steps != 0)
            emit zoomRequested(steps);
        return;
    }
    // Sideways: the wheel turned towards the reader goes on to the next columns, on the
    // left.
    QPoint delta = event->angleDelta();
    // A turn towards the reader gives a negative y, say -120, which lowers the bar's value by 120
    // and so moves left.
    const int along = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar *bar = horizontalScrollBar();
    bar->setValue(bar->value() + along);
    event->accept();
}

void VerticalPage::relayout()
{
    laidFor = viewport()->size();
    const VerticalLayout laid =
        VerticalLayout::lay(content.title, content.byLine, content.text, QSizeF(laidFor), style);
    QList<QRectF> boxes;
    for (const SearchText::Span &span : content.marks)
        boxes += laid.boxes(span.start, span.length);
    canvas->show(laid, boxes, content.tones);
    // The spoken cells are worked out again because those of the previous layout no longer fit.
    canvas->setSpoken(laid.boxes(content.spoken.start, content.spoken.length));
    // Rounded up, so that a width of 812.3 gets 813 pixels and no edge is cut off.
    canvas->resize(int(std::ceil(laid.size().width())), int(std::ceil(laid.size().height())));
}

void VerticalPage::toStart()
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
    verticalScrollBar()->setValue(0);
}
