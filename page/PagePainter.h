#pragma once

#include "page/PinyinStyle.h"
#include "page/PoemLayout.h"
#include "page/ToneMarkStyle.h"
#include "page/VerticalLayout.h"
#include "pinyin/PinyinChoice.h"
#include "prosody/CharMark.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QStringList>

class DrawnText;
class QPainter;

// Draws a laid-out page onto any painter, the same way on the screen and on paper:
// across (PoemLayout's rows) or down the page (VerticalLayout's columns), the searched
// words on a coloured ground. What is drawn can be recorded (DrawnText).
class PagePainter
{
public:
    struct Colours
    {
        QColor text = Qt::black;
        QColor byLine = QColor(0x70, 0x70, 0x70);
        QColor marked = QColor(255, 224, 130);
        // The line being read aloud: a ground apart from the searched words'.
        QColor spoken = QColor(200, 228, 255);
    };

    PagePainter(QPainter &painter, const Colours &colours, DrawnText *record = nullptr);

    // The rows whose baseline lies in `exposed` (the painter's coordinates, those of the
    // layout), over the cells to mark.
    void paintRows(const PoemLayout &layout, const QList<QRectF> &marks, const QRectF &exposed);
    // The ground of the line being read aloud, under the cells of its characters; drawn
    // before the rows or the columns, so that searched words in it keep their own.
    void paintSpoken(const QList<QRectF> &cells, const QRectF &exposed);
    // The tone marks under the characters of rows, or to the right of those of columns:
    // each mark's offset is a place in the layout's text.
    void paintTones(const PoemLayout &layout, const QList<CharMark> &tones, const QRectF &exposed);
    // Down the page the marks stand to the right of the characters, or to their left when
    // the columns made room for the pinyin there.
    void paintTones(const VerticalLayout &layout, const QList<CharMark> &tones,
                    const QRectF &exposed);
    // The pinyin over the characters of rows, or to the right of those of columns; each
    // choice's offset is a place in the layout's text. Recorded as text, so that a PDF's
    // text carries it.
    void paintPinyin(const PoemLayout &layout, const QList<PinyinChoice> &pinyin,
                     const QRectF &exposed);
    void paintPinyin(const VerticalLayout &layout, const QList<PinyinChoice> &pinyin,
                     const QRectF &exposed);
    // The head of a page across: the title, bold, and the poet's line under it, centred
    // in `width` from `top`; returns where the text begins.
    double paintHeader(const QStringList &header, const QFont &font, double width, double top);
    // The columns in `exposed`, over the cells to mark.
    void paintColumns(const VerticalLayout &layout, const QList<QRectF> &marks,
                      const QRectF &exposed);

    // Where a character drawn upright from `origin` (its baseline's left end) stands in a
    // vertical cell, and where its glyph's box is: what the tests check.
    static QPointF origin(const VerticalLayout::Cell &cell, const QFont &font,
                          const QString &drawn);

private:
    void draw(const QPointF &at, const QString &drawn, const QString &meant);
    void paintTone(const CharMark &mark, const QRectF &cell, ToneMarkStyle::Placement placement);
    template<typename Layout>
    void paintTonesOf(const Layout &layout, const QList<CharMark> &tones, const QRectF &exposed,
                      ToneMarkStyle::Placement placement);
    template<typename Layout>
    void paintPinyinOf(const Layout &layout, const QList<PinyinChoice> &pinyin,
                       const QRectF &exposed, PinyinStyle::Placement placement);

    QPainter &painter;
    Colours colours;
    DrawnText *record;
};
