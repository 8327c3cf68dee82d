#include "page/PinyinStyle.h"

#include "page/DrawnText.h"
#include "page/ToneMarkStyle.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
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

namespace {

// How one syllable is set in an area of one size: measured once, since a page draws the
// same few hundred syllables in cells of one or two sizes (秦婦吟: 1,666 characters).
struct Setting
{
    QFont font;
    double narrow = 1;
    double advance = 0;
    double middle = 0;
};

const Setting &settingOf(const QString &syllable, const QRectF &area,
                         PinyinStyle::Placement placement)
{
    // By the area's size in eighths of a pixel and the placement, then by the syllable.
    static QHash<quint64, QHash<QString, Setting>> known;
    const quint64 size = (quint64(area.width() * 8) << 33) | (quint64(area.height() * 8) << 1)
        | (placement == PinyinStyle::Placement::Right);
    if (known.size() > 64)
        known.clear();
    QHash<QString, Setting> &ofSize = known[size];
    auto found = ofSize.constFind(syllable);
    if (found != ofSize.constEnd())
        return *found;
    Setting s;
    s.font = PinyinStyle::fontFor(syllable, area, placement);
    s.narrow = PinyinStyle::widthOf(syllable, s.font, area, placement);
    const QFontMetricsF m(s.font);
    s.advance = m.horizontalAdvance(syllable);
    // The letters centred on the area: their x-height's middle on its middle.
    s.middle = m.xHeight() / 2;
    return *ofSize.insert(syllable, s);
}

} // namespace

void PinyinStyle::paint(QPainter &painter, const PinyinChoice &choice, const QRectF &cell,
                        Placement placement, const QColor &text, DrawnText *record)
{
    if (choice.syllable.isEmpty())
        return;
    const QRectF area = rect(cell, placement);
    const Setting &set = settingOf(choice.syllable, area, placement);
    painter.save();
    painter.setFont(set.font);
    painter.setPen(colour(choice, text));
    if (placement == Placement::Above && set.narrow == 1) {
        // The common case untransformed, so that the glyphs come from the painter's cache.
        painter.drawText(area.center() + QPointF(-set.advance / 2, set.middle), choice.syllable);
    } else {
        painter.translate(area.center());
        // Down the page a quarter turn clockwise: the syllable runs down the column beside
        // its character.
        if (placement == Placement::Right)
            painter.rotate(90);
        painter.scale(set.narrow, 1);
        painter.drawText(QPointF(-set.advance / 2, set.middle), choice.syllable);
    }
    painter.restore();
    if (record)
        record->add(set.font, choice.syllable);
}
