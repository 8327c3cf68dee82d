#pragma once

#include "page/PageStyle.h"
#include "page/VerticalForm.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A poem set in columns, read top to bottom and from right to left (竖排): the title in
// the first column, the poet's in the next, set lower, then each line of the text in a
// column of its own. A line longer than the column continues in the next one, broken only
// where PoemText allows it (after punctuation); when a piece that may not be broken is
// longer than a column, the text shrinks, down to the style's floor, and only then is the
// piece broken at the column's end. The page is as high as asked and as wide as its
// columns need, at least as wide as asked (the columns then centred in it).
//
// Every character has a cell (one em high, or as high as it is wide when it is turned or
// on its side) and its form (VerticalForm), so that the page can be drawn on any painter
// and marks set beside single characters.
class VerticalLayout
{
public:
    enum class Part { Title, Poet, Text };

    struct Cell
    {
        Part part = Part::Text;
        int column = 0;
        // Where it stands in its part's text (the text's lines joined with '\n'), in
        // UTF-16 units.
        int position = 0;
        int length = 1;
        QRectF box;
        VerticalForm form;
    };
    struct Column
    {
        Part part = Part::Text;
        int line = 0;
        // The part of the line: start and length, in UTF-16 units.
        int from = 0;
        int length = 0;
        // Its left edge, top and width; cells run down from the top.
        QRectF box;
        // The column continues a line broken before it.
        bool continued = false;
    };

    VerticalLayout() = default;
    static VerticalLayout lay(const QString &title, const QString &byLine, const QString &text,
                              const QSizeF &size, const PageStyle &style);

    QString text() const { return source; }
    QString title() const { return heading; }
    QString byLine() const { return by; }
    QString partText(Part part) const;
    const QList<Column> &columns() const { return columnList; }
    const QList<Cell> &cells() const { return cellList; }
    // The cells of the text's characters from `position` on, `length` UTF-16 units.
    QList<QRectF> boxes(int position, int length) const;
    QFont font(Part part) const;
    // The share of the style's font size the text is set at (1 when it did not shrink).
    double scale() const { return shrunk; }
    QSizeF size() const { return pageSize; }
    bool scrolls() const { return wider; }
    // How far down the lowest cell reaches, the bottom margin included.
    double usedHeight() const { return used; }
    // Whether the columns made room for the pinyin to their right (the tone marks then
    // stand to their left).
    bool pinyinRoom() const { return pinyin; }
    // Where each sheet of `sheetWidth` begins, its right edge, when the page is cut into
    // sheets between columns (each column whole on one): the first sheet holds the
    // rightmost columns.
    QList<double> sheetEdges(double sheetWidth) const;

private:
    QString source;
    QString heading;
    QString by;
    QList<Column> columnList;
    QList<Cell> cellList;
    int firstTextCell = 0;
    QFont titleFont;
    QFont poetFont;
    QFont textFont;
    double shrunk = 1;
    QSizeF pageSize;
    bool wider = false;
    double used = 0;
    bool pinyin = false;
};
