#pragma once

#include "prosody/CharMark.h"

#include <QColor>
#include <QCoreApplication>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// How a tone mark looks, wherever it is drawn (under a character on the page, to its right
// in vertical text or in print): one glyph and one colour for each kind of mark, and the
// drawing of one mark beside a character's cell.
class ToneMarkStyle
{
    Q_DECLARE_TR_FUNCTIONS(ToneMarkStyle)

public:
    // What a mark shows of a character: a departure from the form before its rhyme, a
    // rhyme before its tone.
    enum class Kind { Level, Oblique, Both, Unknown, Rhyme, Departure };
    // Where the mark stands beside the character: under it (horizontal text), to its
    // right (vertical text) or to its left (vertical text with the pinyin on its right).
    enum class Placement { Below, Right, Left };

    // Every kind, in the order a legend lists them.
    static QList<Kind> kinds();
    static Kind kindOf(const CharMark &mark);
    static QString glyph(Kind kind);
    static QColor colour(Kind kind);
    // What the kind means, for a legend ("平声").
    static QString meaning(Kind kind);
    // The tip of a mark: a rhyme's groups (下平七阳); empty for any other.
    static QString tip(const CharMark &mark);

    // The share of a cell's height (below) or width (right) that a mark takes.
    static constexpr double share = 0.3;
    // Where the mark of a character in `cell` is drawn.
    static QRectF markRect(const QRectF &cell, Placement placement);
    // Draws the mark of a character in `cell` (the shape its glyph shows, centred in its
    // area, in its colour); the painter is left as it was.
    static void paint(QPainter &painter, const CharMark &mark, const QRectF &cell,
                      Placement placement);
    // The same for a kind, in any area: a legend's, a print's.
    static void paint(QPainter &painter, Kind kind, const QRectF &markArea);
};
