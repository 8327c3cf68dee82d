#pragma once

#include "page/PoemLayout.h"
#include "pinyin/PinyinChoice.h"
#include "prosody/CharMark.h"

#include <QList>
#include <QRectF>
#include <QWidget>

class QLabel;

// What the poem page scrolls: the header on top, the laid-out text under it, drawn row by
// row, with the marked words' characters on a coloured ground, the tone marks under the
// characters and the pinyin over them, then the line of the form check.
class PoemCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit PoemCanvas(QWidget *parent = nullptr);

    // A tone mark and the cell of its character.
    struct PlacedMark
    {
        CharMark mark;
        QRectF cell;
    };

    QLabel *header() const { return head; }
    QLabel *formCheck() const { return check; }
    const PoemLayout &layout() const { return laid; }
    // Where the text begins, under the header.
    int textTop() const { return top; }
    // Takes a layout, the text drawn under a header of `headerHeight` pixels.
    void show(const PoemLayout &layout, int headerHeight, const QList<QRectF> &marks,
              const QList<PlacedMark> &toneMarks);
    // The cells of the line being read aloud, in the text's coordinates; none: no line.
    void setSpoken(const QList<QRectF> &cells);
    const QList<QRectF> &spokenCells() const { return spoken; }
    // The tone marks as drawn, their cells in the text's coordinates (under the header).
    const QList<PlacedMark> &toneMarks() const { return tones; }
    // The pinyin over the characters, at places of the layout's text.
    void setPinyin(const QList<PinyinChoice> &pinyin);
    const QList<PinyinChoice> &pinyin() const { return syllables; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *head;
    QLabel *check;
    PoemLayout laid;
    int top = 0;
    QList<QRectF> marked;
    QList<QRectF> spoken;
    QList<PlacedMark> tones;
    QList<PinyinChoice> syllables;
};
