/*
 * Turns a character's mark into a kind, and the kind into a symbol, a colour, a translated meaning
 * and a small drawn shape. The symbol, colour and meaning come from one table indexed by the kind,
 * so a legend and the page agree. Painting beside a cell first settles the kind and the strip next
 * to the cell, then hands both to the general paint, which works in any rectangle.
 */
#include "page/ToneMarkStyle.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>

namespace {

// Each kind's look, in the order of the kinds.
struct Look
{
    const char *glyph;
    QRgb colour;
    // Only marked for translation here; the lookup happens in meaning(), so the context string in
    // the table has to match the class's own.
    const char *meaning;
};

// look() uses the kind's number as the index, so the rows must stay in the order of the Kind enum,
// and a new kind needs a row at its own place.
const Look looks[] = {
    {"○", 0x1f5fb0, QT_TRANSLATE_NOOP("ToneMarkStyle", "平声")},
    {"●", 0x3a3a3a, QT_TRANSLATE_NOOP("ToneMarkStyle", "仄声（上、去、入）")},
    {"◐", 0x2e8b57,
     QT_TRANSLATE_NOOP("ToneMarkStyle", "可平可仄（两读之字，或无读音而平仄谱作○、通）")},
    {"？", 0x808080, QT_TRANSLATE_NOOP("ToneMarkStyle", "声调不明")},
    {"◎", 0x7b1fa2,
     QT_TRANSLATE_NOOP("ToneMarkStyle",
                       "韵脚（停在其上可见所属韵部：诗依平水韵部，词依词林正韵部）")},
    {"▲", 0xd32f2f, QT_TRANSLATE_NOOP("ToneMarkStyle", "不合近体格律或本调词谱之处")},
};

const Look &look(ToneMarkStyle::Kind kind)
{
    return looks[int(kind)];
}

} // namespace

QList<ToneMarkStyle::Kind> ToneMarkStyle::kinds()
{
    return {Kind::Level, Kind::Oblique, Kind::Both, Kind::Unknown, Kind::Rhyme, Kind::Departure};
}

ToneMarkStyle::Kind ToneMarkStyle::kindOf(const CharMark &mark)
{
    if (mark.departure)
        return Kind::Departure;
    if (mark.rhyme)
        return Kind::Rhyme;
    switch (mark.tone) {
    case Tone::Level:
        return Kind::Level;
    case Tone::Oblique:
        return Kind::Oblique;
    case Tone::Both:
        return Kind::Both;
    case Tone::Unknown:
        break;
    }
    return Kind::Unknown;
}

QString ToneMarkStyle::glyph(Kind kind)
{
    return QString::fromUtf8(look(kind).glyph);
}

QColor ToneMarkStyle::colour(Kind kind)
{
    return QColor(look(kind).colour);
}

QString ToneMarkStyle::meaning(Kind kind)
{
    return tr(look(kind).meaning);
}

QString ToneMarkStyle::tip(const CharMark &mark)
{
    // Tests the rhyme flag, not the kind: a rhyme that is also a departure is drawn as a triangle
    // yet still tells its groups.
    return mark.rhyme ? mark.groups.join(QStringLiteral("、")) : QString();
}

QRectF ToneMarkStyle::markRect(const QRectF &cell, Placement placement)
{
    // The strip lies outside the cell. A cell 20 wide and 30 high at the origin gives x 20 to 26
    // on the right, x -6 to 0 on the left, and y 30 to 39 below.
    if (placement == Placement::Right)
        return QRectF(cell.right(), cell.top(), cell.width() * share, cell.height());
    if (placement == Placement::Left)
        return QRectF(cell.left() - cell.width() * share, cell.top(), cell.width() * share,
                      cell.height());
    return QRectF(cell.left(), cell.bottom(), cell.width(), cell.height() * share);
}

void ToneMarkStyle::paint(QPainter &painter, const CharMark &mark, const QRectF &cell,
                          Placement placement)
{
    paint(painter, kindOf(mark), markRect(cell, placement));
}

void ToneMarkStyle::paint(QPainter &painter, Kind kind, const QRectF &markArea)
{
    // Drawn as shapes, not as the font's glyphs: at a third of a character's height a
    // font's thin rings fade, and every font draws them differently.
    const double side = std::min(markArea.width(), markArea.height()) * 0.8;
    const QRectF box(markArea.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const QColor ink = colour(kind);
    const double stroke = std::max(1.0, side * 0.14);
    // A pen straddles its path, so the ring is drawn half a stroke inside the box; its outer edge
    // then matches the filled disc of the same box.
    const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, stroke));
    painter.setBrush(Qt::NoBrush);
    switch (kind) {
    case Kind::Level:
        painter.drawEllipse(ring);
        break;
    case Kind::Oblique:
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(box);
        break;
    case Kind::Both:
        painter.drawEllipse(ring);
        // Without a pen the half disc stays within the box. Pie angles are in sixteenths of a
        // degree, anticlockwise from three o'clock, so 90 to 270 degrees is the left side.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // The left half filled, as ◐ is.
        painter.drawPie(box, 90 * 16, 180 * 16);
        break;
    case Kind::Unknown: {
        QFont font = painter.font();
        // The floor of 4 keeps a tiny area from giving a pixel size of 0, which QFont does not
        // accept.
        font.setPixelSize(std::max(4, int(side * 1.2)));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(markArea, Qt::AlignCenter, glyph(kind));
        break;
    }
    case Kind::Rhyme: {
        painter.drawEllipse(ring);
        // For a side of 10 the stroke is 1.4, so the outer ring ends 1.4 inside the box and the
        // inner one starts at 2.2, leaving a gap of 0.8.
        const double inner = side * 0.22;
        painter.drawEllipse(box.adjusted(inner, inner, -inner, -inner)
                                .adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
        break;
    }
    case Kind::Departure: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        const QPolygonF triangle{QPointF(box.center().x(), box.top()), box.bottomRight(),
                                 box.bottomLeft()};
        painter.drawPolygon(triangle);
        break;
    }
    }
    painter.restore();
}
