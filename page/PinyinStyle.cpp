#include "page/PinyinStyle.h"

#include "page/DrawnText.h"
#include "page/ToneMarkStyle.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

QRectF PinyinStyle::rect(const QRectF &cell, Placement placement)
{
    if (placement == Placement::Right)
        return QRectF(cell.right(), cell.top(), cell.width() * share, cell.height());
    return QRectF(cell.left(), cell.top() - cell.height() * share, cell.width(),
                  cell.height() * share);
}

QColor PinyinStyle::colour(const PinyinChoice &choice, const QColor &text)
{
    return choice.formReading() ? ToneMarkStyle::colour(ToneMarkStyle::Kind::Both) : text;
}

QFont PinyinStyle::fontFor(const QString &syllable, const QRectF &area, Placement placement)
{
    // Across the line the area's height, down it its width, holds the letters' height.
    const double across = placement == Placement::Above ? area.height() : area.width();
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(4, int(across * 0.8)));
    // Narrowed down to two thirds first (widthOf), then smaller: a long syllable
    // (zhuāng) stays readable and two never run together.
    const double advance = QFontMetricsF(font).horizontalAdvance(syllable);
    const double room = lengthOf(area, placement) * 0.9;
    if (advance * narrowest > room)
        font.setPixelSize(std::max(4, int(font.pixelSize() * room / (advance * narrowest))));
    return font;
}

double PinyinStyle::lengthOf(const QRectF &area, Placement placement)
{
    return placement == Placement::Above ? area.width() : area.height();
}

double PinyinStyle::widthOf(const QString &syllable, const QFont &font, const QRectF &area,
                            Placement placement)
{
    const double advance = QFontMetricsF(font).horizontalAdvance(syllable);
    const double room = lengthOf(area, placement) * 0.9;
    return advance > room ? std::max(narrowest, room / advance) : 1.0;
}

void PinyinStyle::paint(QPainter &painter, const PinyinChoice &choice, const QRectF &cell,
                        Placement placement, const QColor &text, DrawnText *record)
{
    if (choice.syllable.isEmpty())
        return;
    const QRectF area = rect(cell, placement);
    const QFont font = fontFor(choice.syllable, area, placement);
    const QFontMetricsF m(font);
    const double narrow = widthOf(choice.syllable, font, area, placement);
    const double advance = m.horizontalAdvance(choice.syllable);
    // The letters centred on the area: their x-height's middle on its middle.
    const double middle = m.xHeight() / 2;
    painter.save();
    painter.setFont(font);
    painter.setPen(colour(choice, text));
    painter.translate(area.center());
    // Down the page a quarter turn clockwise: the syllable runs down the column beside its
    // character.
    if (placement == Placement::Right)
        painter.rotate(90);
    painter.scale(narrow, 1);
    painter.drawText(QPointF(-advance / 2, middle), choice.syllable);
    painter.restore();
    if (record)
        record->add(font, choice.syllable);
}
