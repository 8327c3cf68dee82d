#pragma once

#include "page/VerticalLayout.h"
#include "pinyin/PinyinChoice.h"
#include "prosody/CharMark.h"

#include <QList>
#include <QRectF>
#include <QWidget>

// What the vertical page scrolls: the columns drawn by PagePainter, with the marked
// words' cells on a coloured ground, the tone marks to the right of the characters and the
// pinyin (the marks then to the left); over a pinyin, its tip.
class VerticalCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit VerticalCanvas(QWidget *parent = nullptr);

    const VerticalLayout &layout() const { return laid; }
    void show(const VerticalLayout &layout, const QList<QRectF> &marks,
              const QList<CharMark> &tones);
    void setPinyin(const QList<PinyinChoice> &pinyin);
    const QList<PinyinChoice> &pinyin() const { return syllables; }

    // The cells of the line being read aloud; none: no line.
    void setSpoken(const QList<QRectF> &cells);
    const QList<QRectF> &spokenCells() const { return spoken; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    VerticalLayout laid;
    QList<QRectF> marked;
    QList<QRectF> spoken;
    QList<CharMark> toneMarks;
    QList<PinyinChoice> syllables;
};
