#include "browser/TextPane.h"

#include "browser/PaneZoom.h"

#include <QImage>
#include <QMouseEvent>
#include <QTextDocument>
#include <QWheelEvent>

#include <utility>

TextPane::TextPane(QWidget *parent) : QTextEdit(parent)
{
    // A scroll bar that comes and goes with the text's length would make every long
    // biography or poem be laid out twice, once at each width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The pointer shows a link before it is clicked.
    viewport()->setMouseTracking(true);
}

void TextPane::mousePressEvent(QMouseEvent *event)
{
    pressedLink = event->button() == Qt::LeftButton ? anchorAt(event->pos()) : QString();
    QTextEdit::mousePressEvent(event);
}

void TextPane::mouseMoveEvent(QMouseEvent *event)
{
    if (anchorAt(event->pos()).isEmpty())
        viewport()->setCursor(isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
    else
        viewport()->setCursor(Qt::PointingHandCursor);
    QTextEdit::mouseMoveEvent(event);
}

void TextPane::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    const QString link = std::exchange(pressedLink, QString());
    if (event->button() == Qt::LeftButton && !link.isEmpty() && anchorAt(event->pos()) == link
        && !textCursor().hasSelection())
        emit linkClicked(link);
}

// The answer must be an empty value, not no value: for no value the document opens a
// local file of that name itself, and the image layout then tries the name as a path.
QVariant TextPane::loadResource(int type, const QUrl &)
{
    switch (type) {
    case QTextDocument::ImageResource: {
        QImage nothing(1, 1, QImage::Format_ARGB32);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    case QTextDocument::StyleSheetResource:
        return QString(QLatin1String(""));
    default:
        return QByteArray("");
    }
}

void TextPane::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QTextEdit::wheelEvent(event);
        return;
    }
    // The pane's own zoom (which a
    // read-only QTextEdit does) is not used: the browser sizes the three panes together.
    const int steps = PaneZoom::notches(wheelPending, event->angleDelta().y());
    event->accept();
    if (steps != 0)
        emit zoomRequested(steps);
}
