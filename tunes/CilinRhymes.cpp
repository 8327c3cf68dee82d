/*
 * Finds the rhyme group (部) of a character's reading from two tab-separated tables. The
 * constructor turns them into two hashes and an ordered list of names, which nothing changes
 * afterwards. A lookup goes from the particular to the general: character with heading, heading
 * alone, then heading with its 開合 half. An empty string means that no 部 is known.
 */
#include "tunes/CilinRhymes.h"

#include <QFile>

#include <algorithm>

namespace {

QString read(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

const CilinRhymes &CilinRhymes::standard()
{
    // Built at the first call and shared from then on, so references to it stay valid.
    static const CilinRhymes book(read(QStringLiteral(":/lumo/tunes/cilin.tsv")),
                                  read(QStringLiteral(":/lumo/tunes/cilin-tenth.tsv")));
    return book;
}

CilinRhymes::CilinRhymes(const QString &headings, const QString &tenth)
{
    for (QStringView line : QStringView(headings).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> f = line.split(QLatin1Char('\t'));
        if (f.size() < 4)
            continue;
        const QString part = f.at(3).toString();
        // The key joins heading and half without a separator: 泰 with 合 is stored as 泰合, and a row
        // with an empty third column under its heading alone. partOf has to build its keys the
        // same way.
        byHeading.insert(f.at(0).toString() + f.at(2).toString(), part);
        if (!order.contains(part))
            order << part;
    }
    // 第一部 … 第十九部 in their own order, whatever the rows' order.
    static const QString numerals = QStringLiteral("一二三四五六七八九十");
    // Drops the first and last character and reads the rest as a number up to 十九: 第三部 gives 3, 第十部
    // gives 10, 第十九部 gives 10 + 9 = 19.
    auto number = [](const QString &part) {
        const QString n = part.mid(1, part.size() - 2);
        int value = 0;
        // Names of another book (the desk's groups taken as 部) keep their rows' order.
        if (n.isEmpty())
            return value;
        if (n.startsWith(u'十'))
            value = 10 + (n.size() > 1 ? int(numerals.indexOf(n.at(1))) + 1 : 0);
        else
            value = int(numerals.indexOf(n.at(0))) + 1;
        return value;
    };
    // Stable, so that names which all give 0 keep the order of their rows.
    std::stable_sort(order.begin(), order.end(),
                     [&](const QString &a, const QString &b) { return number(a) < number(b); });
    for (QStringView line : QStringView(tenth).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> f = line.split(QLatin1Char('\t'));
        if (f.size() >= 3)
            tenthPart.insert(f.at(0).toString() + f.at(1).toString(), f.at(2).toString());
    }
}

QString CilinRhymes::partOf(char32_t c, const Reading &reading) const
{
    // Asked first, since the heading alone would give the general 部. The key holds the heading
    // too, so another reading of the same character is not affected.
    const QString own = tenthPart.value(QString::fromUcs4(&c, 1) + reading.heading);
    if (!own.isEmpty())
        return own;
    const QString part = byHeading.value(reading.heading);
    if (!part.isEmpty())
        return part;
    // 泰: its 合口 half in 第三部, the 開口 in 第五部.
    const QString half =
        reading.position.contains(u'合') ? QStringLiteral("合") : QStringLiteral("開");
    // Only a heading stored by halves is found here; for others the result is empty.
    return byHeading.value(reading.heading + half);
}

QStringList CilinRhymes::partsOf(char32_t c, const QList<Reading> &readings) const
{
    QStringList parts;
    for (const Reading &r : readings) {
        const QString p = partOf(c, r);
        if (!p.isEmpty() && !parts.contains(p))
            parts << p;
    }
    return parts;
}
