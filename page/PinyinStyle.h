#pragma once

#include "pinyin/PinyinChoice.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class DrawnText;
class QPainter;

// How the pinyin of a character looks, wherever it is drawn: small, in the interface's
// Latin font, over the character across the page and to its right, turned to run down
// the column, down the page; a 律读 (the form chose against the commonest reading) in the
// colour of the two-reading mark ◐, since only such a character has one.
class PinyinStyle
{
public:
    enum class Placement { Above, Right };

    // The share of a character's height (above) or width (right) the pinyin takes: the
    // room that rows and columns make for it.
    static constexpr double share = 0.42;
    // Where the pinyin of a character in `cell` is drawn.
    static QRectF rect(const QRectF &cell, Placement placement);
    static QColor colour(const PinyinChoice &choice, const QColor &text);
    // The font a syllable is drawn in to fit `area`: the interface's family, shrunk
    // until it fits along the cell narrowed to `narrowest`.
    static QFont fontFor(const QString &syllable, const QRectF &area, Placement placement);
    // How far a syllable in `font` is narrowed to fit along the cell: 1, or down to
    // `narrowest`.
    static double widthOf(const QString &syllable, const QFont &font, const QRectF &area,
                          Placement placement);
    static constexpr double narrowest = 0.68;
    // Draws the syllable of `choice` beside `cell` (nothing for a character without one);
    // it goes to `record` as text when one is given. The painter is left as it was.
    static void paint(QPainter &painter, const PinyinChoice &choice, const QRectF &cell,
                      Placement placement, const QColor &text, DrawnText *record = nullptr);

private:
    // The area's length along the text: its width across, its height down.
    static double lengthOf(const QRectF &area, Placement placement);
};
