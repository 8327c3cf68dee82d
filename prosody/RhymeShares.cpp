/*
 * Loads the rhyme counts of each group and ranks them while loading, so that commonest can take
 * the front of a list and count can scan it.
 */
#include "prosody/RhymeShares.h"

#include <QFile>

#include <algorithm>

const RhymeShares &RhymeShares::standard()
{
    static const RhymeShares shares([] {
        QFile file(QStringLiteral(":/lumo/prosody/rhyme-shares.tsv"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }());
    return shares;
}

RhymeShares::RhymeShares(const QString &tsv)
{
    for (QStringView line : QStringView(tsv).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> f = line.split(QLatin1Char('\t'));
        // The book in field 0 is not kept: the group name alone is the key, so rows of two books
        // under one name would share a list. A count that is not a number becomes 0.
        if (f.size() >= 4)
            groups[f.at(1).toString()] << Entry{f.at(2).toString(), f.at(3).toInt()};
    }
    // Commonest first whatever the file's order; a tie keeps it.
    for (QList<Entry> &list : groups)
        std::stable_sort(list.begin(), list.end(),
                         [](const Entry &a, const Entry &b) { return a.count > b.count; });
}

QStringList RhymeShares::commonest(const QString &group, int n) const
{
    QStringList found;
    for (const Entry &e : groups.value(group)) {
        // Tested before adding, so an `n` of 0 or less gives an empty list.
        if (found.size() >= n)
            break;
        found << e.character;
    }
    return found;
}

int RhymeShares::count(const QString &group, const QString &character) const
{
    for (const Entry &e : groups.value(group))
        if (e.character == character)
            return e.count;
    return 0;
}
