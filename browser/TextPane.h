#pragma once

#include <QTextEdit>

// One of the browser's three text panes. It takes rich text, but a text comes from the
// data and must not reach outside it: no image, style sheet or other resource that a text
// names is ever loaded, from a local file or anywhere else. Ctrl + mouse wheel asks for
// another text size instead of scrolling. A link of the text is followed by the view that
// made it, never by the pane: a click on one says which.
class TextPane : public QTextEdit
{
    Q_OBJECT

public:
    explicit TextPane(QWidget *parent = nullptr);

signals:
    // Steps of text size: positive larger, negative smaller; one per notch of the wheel
    // (a wheel that reports finer movements adds them up).
    void zoomRequested(int steps);
    // A link clicked, pressed and released on the same one with nothing selected: its href.
    void linkClicked(const QString &href);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int wheelPending = 0;
    QString pressedLink;
};
