#include "page/ToneMarkStyle.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>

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
    switch (kind) {
    case Kind::Level:
        return QStringLiteral("○");
    case Kind::Oblique:
        return QStringLiteral("●");
    case Kind::Both:
        return QStringLiteral("◐");
    case Kind::Unknown:
        return QStringLiteral("？");
    case Kind::Rhyme:
        return QStringLiteral("◎");
    case Kind::Departure:
        return QStringLiteral("▲");
    }
    return QString();
}

QColor ToneMarkStyle::colour(Kind kind)
{
    switch (kind) {
    case Kind::Level:
        return QColor(0x1f, 0x5f, 0xb0);
    case Kind::Oblique:
        return QColor(0x3a, 0x3a, 0x3a);
    case Kind::Both:
        return QColor(0x2e, 0x8b, 0x57);
    case Kind::Unknown:
        return QColor(0x80, 0x80, 0x80);
    case Kind::Rhyme:
        return QColor(0x7b, 0x1f, 0xa2);
    case Kind::Departure:
        return QColor(0xd3, 0x2f, 0x2f);
    }
    return QColor();
}

QString ToneMarkStyle::meaning(Kind kind)
{
    switch (kind) {
    case Kind::Level:
        return tr("平声");
    case Kind::Oblique:
        return tr("仄声（上、去、入）");
    case Kind::Both:
        return tr("可平可仄（两读之字，或原谱作○、通）");
    case Kind::Unknown:
        return tr("声调不明");
    case Kind::Rhyme:
        return tr("韵脚（停在其上可见所属平水韵部）");
    case Kind::Departure:
        return tr("不合近体格律之处");
    }
    return QString();
}

QString ToneMarkStyle::tip(const CharMark &mark)
{
    return mark.rhyme ? mark.groups.join(QStringLiteral("、")) : QString();
}

QRectF ToneMarkStyle::markRect(const QRectF &cell, Placement placement)
{
    if (placement == Placement::Right)
        return QRectF(cell.right(), cell.top(), cell.width() * share, cell.height());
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
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // The left half filled, as ◐ is.
        painter.drawPie(box, 90 * 16, 180 * 16);
        break;
    case Kind::Unknown: {
        QFont font = painter.font();
        font.setPixelSize(std::max(4, int(side * 1.2)));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(markArea, Qt::AlignCenter, glyph(kind));
        break;
    }
    case Kind::Rhyme: {
        painter.drawEllipse(ring);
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
