#include "page/VerticalLayout.h"

#include "page/FitScale.h"
#include "page/PinyinStyle.h"
#include "text/PoemText.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

// The length of a character in a column: one em upright, its advance when turned.
struct Extents
{
    explicit Extents(const QFont &font) : metrics(font)
    {
        em = metrics.horizontalAdvance(QChar(0x6C34));
        if (em <= 0)
            em = metrics.height();
    }
    double of(const VerticalForm &form, QStringView character) const
    {
        return form.rotated() ? metrics.horizontalAdvance(character.toString()) : em;
    }

    QFontMetricsF metrics;
    double em = 0;
};

char32_t codeAt(QStringView text, int at, int *units)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text[at + 1]);
    }
    *units = 1;
    return c.unicode();
}

// The longest run of a text that may not be broken, in the font's lengths.
double longestPiece(const QStringList &lines, const QList<QList<int>> &starts, const Extents &e)
{
    double longest = 0;
    for (int l = 0; l < lines.size(); ++l) {
        const QString &line = lines[l];
        for (int k = 0; k < starts[l].size(); ++k) {
            const int end = k + 1 < starts[l].size() ? starts[l][k + 1] : int(line.size());
            double length = 0;
            for (int i = starts[l][k], units = 1; i < end; i += units) {
                const VerticalForm form = VerticalForm::of(codeAt(line, i, &units));
                length += e.of(form, QStringView(line).mid(i, units));
            }
            longest = std::max(longest, length);
        }
    }
    return longest;
}

} // namespace

QString VerticalLayout::partText(Part part) const
{
    switch (part) {
    case Part::Title:
        return heading;
    case Part::Poet:
        return by;
    case Part::Text:
        break;
    }
    return source;
}

QFont VerticalLayout::font(Part part) const
{
    switch (part) {
    case Part::Title:
        return titleFont;
    case Part::Poet:
        return poetFont;
    case Part::Text:
        break;
    }
    return textFont;
}

VerticalLayout VerticalLayout::lay(const QString &title, const QString &byLine, const QString &text,
                                   const QSizeF &size, const PageStyle &style)
{
    VerticalLayout layout;
    layout.source = text;
    layout.heading = title;
    layout.by = byLine;
    layout.titleFont = PageStyle::scaled(style.font, 1.15);
    layout.titleFont.setBold(true);
    layout.poetFont = PageStyle::scaled(style.font, 0.8);

    const QStringList lines = text.isEmpty() ? QStringList() : PoemText::lines(text);
    QList<QList<int>> starts;
    for (const QString &line : lines)
        starts << (QList<int>{0} + PoemText::breaks(line));

    const Extents base(style.font);
    // A column of at least a few characters, however low the page is asked to be.
    const double room = std::max(size.height() - 2 * style.margin, 4 * base.em);
    const FitScale fit = FitScale::of(style.font, room, style.minScale, [&](const QFont &font) {
        return longestPiece(lines, starts, Extents(font));
    });
    const QFont &font = fit.font;
    layout.textFont = font;
    layout.shrunk = fit.scale;

    const Extents textE(font);
    const Extents titleE(layout.titleFont);
    const Extents poetE(layout.poetFont);
    const double top = style.margin;
    const double bottom = top + room;

    // The columns are set from the right: `right` is how far a column's right edge
    // stands from the right end of the block of columns.
    struct Placed
    {
        Column column;
        double right = 0;
    };
    QList<Placed> placed;
    double nextRight = 0;
    double lowest = top;

    const auto newColumn = [&](Part part, int line, int from, double width, double columnTop,
                               double gap, bool continued) {
        if (!placed.isEmpty())
            nextRight = placed.last().right + placed.last().column.box.width() + gap;
        Placed p;
        p.column.part = part;
        p.column.line = line;
        p.column.from = from;
        p.column.box = QRectF(0, columnTop, width, bottom - columnTop);
        p.column.continued = continued;
        p.right = nextRight;
        placed << p;
    };
    // One line (a title, a poet's name or a line of the text) down as many columns as it
    // needs: a column ends before a piece that would not fit, and inside a piece only when
    // the piece alone is longer than a column.
    const auto place = [&](Part part, int line, const QString &s, const QList<int> &cuts,
                           int lineStart, const Extents &e, double columnTop, double gap,
                           double continuedGap) {
        newColumn(part, line, 0, e.em, columnTop, gap, false);
        double y = columnTop;
        for (int k = 0; k < cuts.size(); ++k) {
            const int end = k + 1 < cuts.size() ? cuts[k + 1] : int(s.size());
            double length = 0;
            for (int i = cuts[k], units = 1; i < end; i += units)
                length +=
                    e.of(VerticalForm::of(codeAt(s, i, &units)), QStringView(s).mid(i, units));
            if (y > columnTop && y + length > bottom + 0.01) {
                placed.last().column.length = cuts[k] - placed.last().column.from;
                newColumn(part, line, cuts[k], e.em, columnTop, continuedGap, true);
                y = columnTop;
            }
            for (int i = cuts[k], units = 1; i < end; i += units) {
                const VerticalForm form = VerticalForm::of(codeAt(s, i, &units));
                const double h = e.of(form, QStringView(s).mid(i, units));
                if (y > columnTop && y + h > bottom + 0.01) {
                    placed.last().column.length = i - placed.last().column.from;
                    newColumn(part, line, i, e.em, columnTop, continuedGap, true);
                    y = columnTop;
                }
                Cell cell;
                cell.part = part;
                cell.column = int(placed.size()) - 1;
                cell.position = lineStart + i;
                cell.length = units;
                cell.box = QRectF(0, y, e.em, h);
                cell.form = form;
                layout.cellList << cell;
                y += h;
            }
        }
        placed.last().column.length = int(s.size()) - placed.last().column.from;
        lowest = std::max(lowest, y);
    };

    const double lineGap = textE.em * std::max(0.5, style.lineSpacing - 1);
    const double rowGap = textE.em * std::max(0.4, style.rowSpacing - 1);
    if (!title.isEmpty())
        place(Part::Title, 0, title, QList<int>{0} + PoemText::breaks(title), 0, titleE, top, 0,
              rowGap);
    if (!byLine.isEmpty()) {
        double length = 0;
        for (int i = 0, units = 1; i < byLine.size(); i += units)
            length += poetE.of(VerticalForm::of(codeAt(byLine, i, &units)),
                               QStringView(byLine).mid(i, units));
        // Set lower than the title: two characters down, as far as it then still fits.
        const double lower = std::clamp(room - length, 0.0, 2 * textE.em);
        place(Part::Poet, 0, byLine, QList<int>{0}, 0, poetE, top + lower, textE.em * 0.6, rowGap);
    }
    layout.firstTextCell = int(layout.cellList.size());
    // The pinyin to the right of a column and its tone marks, moved to its left, share the
    // space between two columns: the columns move apart by the pinyin's room.
    const double pinyinRoom = style.pinyin ? textE.em * PinyinStyle::share : 0;
    layout.pinyin = style.pinyin;
    int lineStart = 0;
    for (int l = 0; l < lines.size(); ++l) {
        // A wider space between the head and the poem than between its lines.
        const double gap = (l == 0 ? lineGap * 1.5 : lineGap) + pinyinRoom;
        place(Part::Text, l, lines[l], starts[l], lineStart, textE, top, gap, rowGap + pinyinRoom);
        lineStart += int(lines[l].size()) + 1;
    }

    const double blockWidth =
        placed.isEmpty() ? 0 : placed.last().right + placed.last().column.box.width();
    const double pageWidth = std::max(size.width(), blockWidth + 2 * style.margin);
    layout.wider = pageWidth > size.width();
    // Centred on a page wider than it needs; else from the right margin.
    const double blockRight =
        layout.wider ? pageWidth - style.margin : (pageWidth + blockWidth) / 2;
    for (const Placed &p : placed) {
        Column c = p.column;
        c.box.moveLeft(blockRight - p.right - c.box.width());
        layout.columnList << c;
    }
    for (Cell &cell : layout.cellList) {
        const QRectF &column = layout.columnList[cell.column].box;
        cell.box.moveLeft(column.left());
    }
    layout.pageSize = QSizeF(pageWidth, top + room + style.margin);
    layout.used = lowest + style.margin;
    return layout;
}

QList<QRectF> VerticalLayout::boxes(int position, int length) const
{
    QList<QRectF> found;
    // The text's cells are in text order, after the head's.
    auto first = std::lower_bound(cellList.begin() + firstTextCell, cellList.end(), position,
                                  [](const Cell &c, int p) { return c.position + c.length <= p; });
    for (auto c = first; c != cellList.end() && c->position < position + length; ++c)
        found << c->box;
    return found;
}

QList<double> VerticalLayout::sheetEdges(double sheetWidth) const
{
    QList<double> edges{pageSize.width()};
    for (int k = 1; k < columnList.size(); ++k) {
        const QRectF &c = columnList[k].box;
        // Cut halfway between two columns, so that each is whole on one sheet.
        if (c.left() < edges.last() - sheetWidth)
            edges << std::min(edges.last(), (c.right() + columnList[k - 1].box.left()) / 2);
    }
    return edges;
}
