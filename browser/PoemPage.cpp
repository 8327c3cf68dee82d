#include "browser/PoemPage.h"

#include "browser/PageSetup.h"
#include "browser/PoemCanvas.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

PoemPage::PoemPage(QWidget *parent) : QScrollArea(parent), paper(new PoemCanvas)
{
    setObjectName(QStringLiteral("poemPage"));
    PageSetup::prepare(
        this, paper, [this] { copy(); }, [this] { emit copyWithPinyinRequested(); });
    // A scroll bar that came and went with the poem's length would have every long poem
    // laid out twice, once at each width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    paper->formCheck()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PoemPage::keepCheckInView);
}

bool PoemPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == paper->formCheck() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && !paper->formCheck()->hasSelectedText())
        emit formCheckClicked();
    return QScrollArea::eventFilter(watched, event);
}

QLabel *PoemPage::header() const
{
    return paper->header();
}

QLabel *PoemPage::formCheck() const
{
    return paper->formCheck();
}

const PoemLayout &PoemPage::layout() const
{
    return paper->layout();
}

void PoemPage::setPoem(const QString &newTitle, const QString &dynasty, const QString &poet,
                       const QString &text, const QString &basis)
{
    if (!content.setPoem(newTitle, dynasty, poet, text, basis))
        return;
    showHeader();
    relayout();
    // A new poem is read from its beginning.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void PoemPage::setMarks(const QList<SearchText::Span> &spans)
{
    if (spans == content.marks)
        return;
    content.marks = spans;
    relayout();
    // The first marked word in view: a line found may stand far down a long poem.
    if (!content.marks.isEmpty()) {
        const QList<QRectF> first = paper->layout().boxes(content.marks.first().start, 1);
        if (!first.isEmpty()) {
            const QPointF centre = first.first().center() + QPointF(0, paper->textTop());
            ensureVisible(int(centre.x()), int(centre.y()), 40, viewport()->height() / 3);
        }
    }
}

void PoemPage::setSpokenLine(const SearchText::Span &line)
{
    if (line == content.spoken)
        return;
    content.spoken = line;
    const QList<QRectF> cells = paper->layout().boxes(line.start, line.length);
    paper->setSpoken(cells);
    if (!cells.isEmpty()) {
        const QPointF centre = cells.first().center() + QPointF(0, paper->textTop());
        ensureVisible(int(centre.x()), int(centre.y()), 40, viewport()->height() / 3);
    }
}

void PoemPage::setToneMarks(const QList<CharMark> &newMarks)
{
    content.tones = newMarks;
    // The text stays where it was laid out: only the marks are placed anew.
    const PoemLayout current = paper->layout();
    place(current, paper->textTop());
}

void PoemPage::setPinyin(const QList<PinyinChoice> &pinyin)
{
    content.pinyin = pinyin;
    paper->setPinyin(pinyin);
}

void PoemPage::setFormCheck(const QString &text, const QString &tip)
{
    QLabel *line = paper->formCheck();
    line->setToolTip(tip);
    if (text == line->text() && line->isHidden() == text.isEmpty())
        return;
    line->setText(text);
    line->setHidden(text.isEmpty());
    const PoemLayout current = paper->layout();
    place(current, paper->textTop());
}

void PoemPage::setStyle(const PageStyle &newStyle)
{
    style = newStyle;
    showHeader();
    relayout();
}

void PoemPage::copy()
{
    QApplication::clipboard()->setText(content.text);
}

void PoemPage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (viewport()->width() != laidWidth)
        relayout();
    else
        keepCheckInView();
}

void PoemPage::wheelEvent(QWheelEvent *event)
{
    int steps = 0;
    if (!PageSetup::zoomSteps(event, wheelPending, &steps)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    if (steps != 0)
        emit zoomRequested(steps);
}

void PoemPage::showHeader()
{
    const double size = style.font.pointSizeF() > 0 ? style.font.pointSizeF() : 16;
    QLabel *head = paper->header();
    head->setFont(style.font);
    // The title a little larger than the text, the poet smaller, in the page's font.
    head->setText(QStringLiteral("<div style=\"font-size:%1pt; font-weight:bold\">%2</div>"
                                 "<div style=\"font-size:%3pt; color:%4\">%5</div>")
                      .arg(size * 1.15, 0, 'f', 1)
                      .arg(content.title.toHtmlEscaped())
                      .arg(size * 0.8, 0, 'f', 1)
                      .arg(palette().color(QPalette::PlaceholderText).name(),
                           content.byLine.toHtmlEscaped()));
}

void PoemPage::relayout()
{
    const int width = viewport()->width();
    laidWidth = width;
    const PoemLayout laid = PoemLayout::lay(content.text, width, style);
    QLabel *head = paper->header();
    const int margin = int(style.margin);
    // The header stays over the part of the page in view.
    const int headWidth = std::max(1, width - 2 * margin);
    const int headHeight = head->heightForWidth(headWidth);
    head->setGeometry(margin, margin, headWidth, headHeight);
    place(laid, margin + headHeight);
}

void PoemPage::place(const PoemLayout &laid, int top)
{
    QList<QRectF> boxes;
    for (const SearchText::Span &span : content.marks)
        boxes += laid.boxes(span.start, span.length);
    QList<PoemCanvas::PlacedMark> placed;
    placed.reserve(content.tones.size());
    for (const CharMark &mark : content.tones) {
        const QList<QRectF> cell = laid.boxes(mark.offset, 1);
        if (!cell.isEmpty())
            placed.append({mark, cell.first()});
    }
    paper->show(laid, top, boxes, placed);
    paper->setSpoken(laid.boxes(content.spoken.start, content.spoken.length));
    const int margin = int(style.margin);
    int height = top + int(std::ceil(laid.size().height()));
    QLabel *check = paper->formCheck();
    if (!check->isHidden()) {
        // Under the text, in the page's font at the poet's size, over the part in view.
        QFont small = style.font;
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() * 0.8);
        check->setFont(small);
        const int checkWidth = std::max(1, laidWidth - 2 * margin);
        const int checkHeight = check->heightForWidth(checkWidth);
        checkTop = height - margin / 2;
        check->setGeometry(margin, checkTop, checkWidth, checkHeight);
        height += checkHeight + margin / 2;
    }
    paper->resize(int(std::ceil(laid.size().width())), height);
    keepCheckInView();
}

void PoemPage::keepCheckInView()
{
    QLabel *check = paper->formCheck();
    if (check->isHidden())
        return;
    // Under the text where the page has room for both; on a page too low for the poem,
    // at the foot of the part in view, over the text, until the text's end comes up.
    const int bottom = verticalScrollBar()->value() + viewport()->height();
    const int top = std::min(checkTop, bottom - check->height());
    const bool pinned = top < checkTop;
    check->setAutoFillBackground(pinned);
    if (pinned)
        check->setBackgroundRole(QPalette::Base);
    check->move(check->x(), std::max(0, top));
    check->raise();
}
