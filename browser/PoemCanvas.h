#pragma once

#include "page/PoemLayout.h"

#include <QList>
#include <QRectF>
#include <QWidget>

class QLabel;

// What the poem page scrolls: the header on top, the laid-out text under it, drawn row by
// row, with the marked words' characters on a coloured ground.
class PoemCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit PoemCanvas(QWidget *parent = nullptr);

    QLabel *header() const { return head; }
    const PoemLayout &layout() const { return laid; }
    // Where the text begins, under the header.
    int textTop() const { return top; }
    // Takes a layout, the text drawn under a header of `headerHeight` pixels.
    void show(const PoemLayout &layout, int headerHeight, const QList<QRectF> &marks);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *head;
    PoemLayout laid;
    int top = 0;
    QList<QRectF> marked;
};
