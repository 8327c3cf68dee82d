/*
 * Turns a finished layout into painter calls, skipping what lies outside the exposed band. Grounds
 * go down first: the spoken line's, then the searched words' and the text in one call of paintRows
 * or paintColumns, with tone marks and pinyin as separate passes over the same layout. All passes
 * share one painter, and the font and pen set by one stay set for the next. When a record is
 * given, text is added to it in the order it is drawn, while tone marks become filled outlines and
 * leave no text there.
 */
#include "page/PagePainter.h"

#include "page/DrawnText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// A character beyond U+FFFF becomes a surrogate pair, so the string may hold two units.
QString codePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// The height of the middle of the ideographs over the baseline: what a turned character
// is centred on, and what centres an upright one in its cell.
double middleOf(const QFontMetricsF &m)
{
    // Font boxes measure y downwards from the baseline, so what stands above it is negative: a
    // glyph from -18 to 2 has its centre at -8, and the result is 8.
    return -m.tightBoundingRect(QString(QChar(0x56D7))).center().y();
}

} // namespace

PagePainter::PagePainter(QPainter &p, const Colours &c, DrawnText *r)
    : painter(p), colours(c), record(r)
{
}

void PagePainter::draw(const QPointF &at, const QString &drawn, const QString &meant)
{
    painter.drawText(at, drawn);
    // A run drawn as it is meant, or one character drawn for another.
    if (record && meant.isNull())
        record->add(painter.font(), drawn);
    else if (record)
        record->add(painter.font(), drawn, meant);
}

void PagePainter::paintRows(const PoemLayout &layout, const QList<QRectF> &marks,
                            const QRectF &exposed)
{
    for (const QRectF &box : marks)
        if (box.intersects(exposed))
            painter.fillRect(box, colours.marked);
    painter.setFont(layout.font());
    painter.setPen(colours.text);
    for (const PoemLayout::Row &row : layout.rows()) {
        // Only the rows whose baseline is in the band: a row is drawn once, on one sheet.
        if (row.baseline.y() < exposed.top())
            continue;
        // Stopping here relies on the rows being stored from top to bottom. A baseline exactly on
        // the bottom edge is left to the band that starts there, whose top test lets it in.
        if (row.baseline.y() >= exposed.bottom())
            break;
        painter.drawText(row.baseline, row.text);
        if (record)
            record->add(layout.font(), row.text);
    }
}

void PagePainter::paintSpoken(const QList<QRectF> &cells, const QRectF &exposed)
{
    for (const QRectF &box : cells)
        if (box.intersects(exposed))
            painter.fillRect(box, colours.spoken);
}

double PagePainter::paintHeader(const QStringList &header, const QFont &font, double width,
                                double top)
{
    QFont title = font;
    title.setBold(true);
    QFont by = font;
    // A font sized in points reports a pixel size of -1, so each unit is scaled in its own branch.
    // Pixel sizes are cut to whole numbers: 21 gives 24 for the title and 16 for the poet's line.
    if (font.pixelSize() > 0) {
        title.setPixelSize(int(font.pixelSize() * 1.15));
        by.setPixelSize(int(font.pixelSize() * 0.8));
    } else {
        title.setPointSizeF(font.pointSizeF() * 1.15);
        by.setPointSizeF(font.pointSizeF() * 0.8);
    }
    double y = top;
    for (int i = 0; i < header.size(); ++i) {
        // Bold is for the first of several lines; a line alone is set small and grey. Both choices
        // are lvalues of one type, so the reference binds to the font itself and not to a copy,
        // which the address comparison for the pen depends on.
        const QFont &f = i == 0 && header.size() > 1 ? title : by;
        const QFontMetricsF m(f);
        painter.setFont(f);
        painter.setPen(&f == &title ? colours.text : colours.byLine);
        y += m.ascent();
        const QString line = m.elidedText(header[i], Qt::ElideRight, width);
        draw(QPointF((width - m.horizontalAdvance(line)) / 2, y), line, QString());
        // With an ascent of 16, a descent of 4 and no leading, a line takes 20 and leaves a gap of
        // 6 before the next.
        y += m.descent() + m.leading() + m.height() * 0.3;
    }
    return y;
}

QPointF PagePainter::origin(const VerticalLayout::Cell &cell, const QFont &font,
                            const QString &drawn)
{
    const QFontMetricsF m(font);
    const QRectF &box = cell.box;
    if (cell.form.setting == VerticalForm::Setting::TopRight) {
        // The glyph's own box centred in the cell's top-right quarter, kept in the cell.
        const QRectF glyph = m.tightBoundingRect(drawn);
        const QPointF target(box.left() + box.width() * 0.75, box.top() + box.height() * 0.25);
        // In a cell from 0 to 20 the target is (15, 5). A glyph box from (2, -4) to (8, 2) has its
        // centre at (5, -1), so the baseline starts at (10, 6); the limits of 12 for x and 4 for y
        // then change nothing.
        QPointF at = target - glyph.center();
        at.setX(std::min(at.x(), box.right() - glyph.right()));
        at.setY(std::max(at.y(), box.top() - glyph.top()));
        return at;
    }
    // Centred across by the advance and down by the ideographs' middle, not by each glyph's own
    // box, so that characters of different shapes share one line of sight.
    return QPointF(box.left() + (box.width() - m.horizontalAdvance(drawn)) / 2,
                   box.center().y() + middleOf(m));
}

void PagePainter::paintColumns(const VerticalLayout &layout, const QList<QRectF> &marks,
                               const QRectF &exposed)
{
    for (const QRectF &box : marks)
        if (box.intersects(exposed))
            painter.fillRect(box, colours.marked);
    VerticalLayout::Part part = VerticalLayout::Part::Text;
    // Makes the first exposed cell set the font and pen even when its part equals the starting
    // value of `part`.
    bool first = true;
    double middle = 0;
    QString meant;
    for (const VerticalLayout::Cell &cell : layout.cells()) {
        if (!cell.box.intersects(exposed))
            continue;
        if (first || cell.part != part) {
            part = cell.part;
            first = false;
            painter.setFont(layout.font(part));
            painter.setPen(part == VerticalLayout::Part::Poet ? colours.byLine : colours.text);
            middle = middleOf(QFontMetricsF(painter.font()));
        }
        // The record gets the characters of the source text, whatever form stands for them in the
        // column.
        meant = layout.partText(part).mid(cell.position, cell.length);
        const QString drawn = codePoint(cell.form.drawn);
        if (!cell.form.rotated()) {
            draw(origin(cell, painter.font(), drawn), drawn, meant);
            continue;
        }
        // A quarter turn clockwise about the cell's centre: the character's advance runs
        // down the column.
        const QFontMetricsF m(painter.font());
        painter.save();
        painter.translate(cell.box.center());
        painter.rotate(90);
        // After the turn x runs down the page and y to the left, so the baseline lies left of the
        // centre by `middle`, which puts the ideographs' middle on the column's centre line.
        draw(QPointF(-m.horizontalAdvance(drawn) / 2, middle), drawn, meant);
        painter.restore();
    }
}

void PagePainter::paintTone(const CharMark &mark, const QRectF &cell,
                            ToneMarkStyle::Placement placement)
{
    if (!record) {
        ToneMarkStyle::paint(painter, mark, cell, placement);
        return;
    }
    // On paper the marks are shapes, not text: the text a reader copies from it is the
    // poem's alone.
    const ToneMarkStyle::Kind kind = ToneMarkStyle::kindOf(mark);
    const QRectF area = ToneMarkStyle::markRect(cell, placement);
    QFont font = painter.font();
    // An area of 12 by 11 gives 9 pixels; a tiny one still gets 4, since a pixel size of 0 is not
    // valid. The family is that of the font the painter holds at the time.
    font.setPixelSize(std::max(4, int(std::min(area.width(), area.height()) * 0.9)));
    const QString glyph = ToneMarkStyle::glyph(kind);
    const QFontMetricsF m(font);
    QPainterPath path;
    path.addText(QPointF(area.center().x() - m.horizontalAdvance(glyph) / 2,
                         area.center().y() + middleOf(m)),
                 font, glyph);
    painter.fillPath(path, ToneMarkStyle::colour(kind));
}

// Works for either layout through its `boxes`. In rows, an offset that falls on a line break finds
// no cell, so nothing is drawn for it.
template<typename Layout>
void PagePainter::paintTonesOf(const Layout &layout, const QList<CharMark> &tones,
                               const QRectF &exposed, ToneMarkStyle::Placement placement)
{
    for (const CharMark &mark : tones)
        for (const QRectF &cell : layout.boxes(mark.offset, 1))
            if (cell.intersects(exposed))
                paintTone(mark, cell, placement);
}

void PagePainter::paintTones(const PoemLayout &layout, const QList<CharMark> &tones,
                             const QRectF &exposed)
{
    paintTonesOf(layout, tones, exposed, ToneMarkStyle::Placement::Below);
}

void PagePainter::paintTones(const VerticalLayout &layout, const QList<CharMark> &tones,
                             const QRectF &exposed)
{
    paintTonesOf(layout, tones, exposed,
                 layout.pinyinRoom() ? ToneMarkStyle::Placement::Left
                                     : ToneMarkStyle::Placement::Right);
}

template<typename Layout>
void PagePainter::paintPinyinOf(const Layout &layout, const QList<PinyinChoice> &pinyin,
                                const QRectF &exposed, PinyinStyle::Placement placement)
{
    // The text colour is only the base: PinyinStyle picks another for a reading the form chose,
    // and adds each syllable to the record itself.
    for (const PinyinChoice &choice : pinyin)
        for (const QRectF &cell : layout.boxes(choice.offset, 1))
            if (cell.intersects(exposed))
                PinyinStyle::paint(painter, choice, cell, placement, colours.text, record);
}

void PagePainter::paintPinyin(const PoemLayout &layout, const QList<PinyinChoice> &pinyin,
                              const QRectF &exposed)
{
    paintPinyinOf(layout, pinyin, exposed, PinyinStyle::Placement::Above);
}

void PagePainter::paintPinyin(const VerticalLayout &layout, const QList<PinyinChoice> &pinyin,
                              const QRectF &exposed)
{
    paintPinyinOf(layout, pinyin, exposed, PinyinStyle::Placement::Right);
}
