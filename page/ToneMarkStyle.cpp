#include "page/ToneMarkStyle.h"

#include <QFont>
#include <QPainter>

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
        return QColor(0x9a, 0x9a, 0x9a);
    case Kind::Rhyme:
        return QColor(0x8e, 0x24, 0xaa);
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
    painter.save();
    QFont font = painter.font();
    // As large as the narrower side of the area allows: the glyphs are square.
    font.setPixelSize(std::max(4, int(std::min(markArea.width(), markArea.height()) * 0.9)));
    painter.setFont(font);
    painter.setPen(colour(kind));
    painter.drawText(markArea, Qt::AlignCenter, glyph(kind));
    painter.restore();
}
