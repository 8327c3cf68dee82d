#pragma once

#include "page/PageStyle.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A poem's text set as a page: each stored line centred on a row of its own, broken only
// where PoemText allows it (after punctuation, never inside a clause) when the line is
// wider than the page. When even one clause is wider, the text shrinks to fit, down to the
// style's floor, and then the page grows wider than it was asked to be (it scrolls).
//
// The result keeps the place of every character, so that marks can be drawn over or
// under single characters and the same lines and breaks can be set another way.
class PoemLayout
{
public:
    // One character (one code point) of the text.
    struct Glyph
    {
        int line = 0;
        int row = 0;
        // Where it stands in the whole text (lines joined with '\n'), in UTF-16 units.
        int position = 0;
        int length = 1;
        // Its cell: the advance of the character, the full height of the font.
        QRectF box;
    };
    // One row on the page: a whole line, or the part of a line that a break left.
    struct Row
    {
        int line = 0;
        // The part of the line: start and length in the line, in UTF-16 units.
        int from = 0;
        int length = 0;
        QString text;
        // Where its text is drawn from: the left end of its baseline.
        QPointF baseline;
        double width = 0;
        // The row continues a line broken before it.
        bool continued = false;
    };

    PoemLayout() = default;
    // Lays out a text (lines separated by '\n') for a page `width` pixels wide.
    static PoemLayout lay(const QString &text, double width, const PageStyle &style);

    // The two lines of the page's head: the title, then 〔dynasty〕 and the poet. Either
    // part is left out when it is empty.
    static QStringList header(const QString &title, const QString &dynasty, const QString &poet);

    QString text() const { return source; }
    QStringList lines() const { return lineTexts; }
    const QList<Row> &rows() const { return rowList; }
    const QList<Glyph> &glyphs() const { return glyphList; }
    // The font the text is set in: the style's, or a smaller one when the text shrank.
    QFont font() const { return setIn; }
    // The share of the style's font size the text is set at (1 when it did not shrink).
    double scale() const { return shrunk; }
    // The whole page, margins included: as wide as asked, or wider when it scrolls.
    QSizeF size() const { return pageSize; }
    bool scrolls() const { return wider; }
    // Whether the rows made room for the pinyin over them.
    bool pinyinRoom() const { return pinyin; }
    // The cells of the characters from `position` on, `length` UTF-16 units of the text.
    QList<QRectF> boxes(int position, int length) const;

private:
    QString source;
    QStringList lineTexts;
    QList<Row> rowList;
    QList<Glyph> glyphList;
    QFont setIn;
    double shrunk = 1;
    QSizeF pageSize;
    bool wider = false;
    bool pinyin = false;
};
