/*
 * Maps a reading's heading to its rhyme group, and answers which groups a character rhymes in and
 * which groups go together. The constructor parses both tables and derives the 上声 and 去声 pairs
 * from the order in which groups first appear, so the row order of the first table matters. The
 * queries only read these lookups, which the two static books share across the program. The group
 * queries yield names, and sameRhyme and neighbours compare such names.
 */
#include "prosody/RhymeBook.h"

#include <QFile>

const RhymeBook &RhymeBook::standard()
{
    const auto read = [](const QString &name) {
        QFile file(QStringLiteral(":/lumo/prosody/") + name);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    };
    static const RhymeBook book(read(QStringLiteral("pingshui.tsv")),
                                read(QStringLiteral("rhyme-additions.tsv")));
    return book;
}

const RhymeBook &RhymeBook::xinyun()
{
    static const RhymeBook book([] {
        QFile file(QStringLiteral(":/lumo/prosody/xinyun-groups.tsv"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }());
    return book;
}

RhymeBook::RhymeBook(const QString &tsv, const QString &additions)
{
    for (QStringView line : QStringView(tsv).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> f = line.split(QLatin1Char('\t'));
        if (f.size() < 3)
            continue;
        const QString group = f.at(2).toString();
        // A heading listed twice keeps the group of its last row, while `order` takes each group
        // once, at its first row.
        groupByHeading.insert(f.at(0).toString(), group);
        if (!order.contains(group))
            order << group;
    }
    // The 上声 groups in order match the 去声 ones, but for 去声九泰, which has no 上声.
    QStringList rising;
    QStringList departing;
    for (const QString &g : std::as_const(order)) {
        if (g.startsWith(QStringLiteral("上声")))
            rising << g;
        else if (g.startsWith(QStringLiteral("去声")))
            departing << g;
    }
    for (int u = 0; u < rising.size(); ++u) {
        // The first eight pairs share an index; from the ninth 上声 group on, the 去声 one is a step
        // further, because 九泰 sits at index 8. So 十七筱, u = 16, gives d = 17, which is 十八啸.
        const int d = u < 8 ? u : u + 1;
        if (d < departing.size()) {
            counterpart.insert(rising.at(u), departing.at(d));
            counterpart.insert(departing.at(d), rising.at(u));
        }
    }
    for (QStringView line : QStringView(additions).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> f = line.split(QLatin1Char('\t'));
        // Counted in code points, so a character stored as a surrogate pair still passes as one. A
        // row whose first field is longer, or that names no group, is skipped.
        const QList<uint> c = f.first().toUcs4();
        if (f.size() >= 2 && c.size() == 1)
            admitted[c.first()] << f.at(1).toString();
    }
}

QStringList RhymeBook::levelGroupsOf(char32_t c, const QList<Reading> &readings) const
{
    // The readings' groups come first, and an admitted group is added only if it is new, so the
    // list has no duplicates.
    QStringList groups = groupsOf(readings, true);
    for (const QString &g : admitted.value(c))
        if (!groups.contains(g))
            groups << g;
    return groups;
}

QStringList RhymeBook::obliqueGroupsOf(const QList<Reading> &readings) const
{
    QStringList groups;
    for (const Reading &r : readings) {
        // A level reading yields an empty name, so the test below drops it together with a heading
        // the book does not know.
        const QString g = r.isLevel() ? QString() : groupOf(r.heading);
        if (!g.isEmpty() && !groups.contains(g))
            groups << g;
    }
    return groups;
}

bool RhymeBook::sameRhyme(const QString &a, const QString &b) const
{
    return a == b || (!a.isEmpty() && counterpart.value(a) == b);
}

QStringList RhymeBook::groupsOf(const QList<Reading> &readings, bool levelOnly) const
{
    QStringList groups;
    for (const Reading &r : readings) {
        if (levelOnly && !r.isLevel())
            continue;
        const QString g = groupOf(r.heading);
        if (!g.isEmpty() && !groups.contains(g))
            groups << g;
    }
    return groups;
}

bool RhymeBook::neighbours(const QString &a, const QString &b) const
{
    // 上平十三元 stands in two sets, and the relation does not chain: 元 neighbours both 真 and 寒, yet 真
    // and 寒 are not neighbours.
    static const QList<QStringList> sets{
        {QStringLiteral("上平一东"), QStringLiteral("上平二冬")},
        {QStringLiteral("上平三江"), QStringLiteral("下平七阳")},
        {QStringLiteral("上平四支"), QStringLiteral("上平五微"), QStringLiteral("上平八齐")},
        {QStringLiteral("上平六鱼"), QStringLiteral("上平七虞")},
        {QStringLiteral("上平九佳"), QStringLiteral("上平十灰")},
        {QStringLiteral("上平十一真"), QStringLiteral("上平十二文"), QStringLiteral("上平十三元")},
        {QStringLiteral("上平十三元"), QStringLiteral("上平十四寒"), QStringLiteral("上平十五删"),
         QStringLiteral("下平一先")},
        {QStringLiteral("下平二萧"), QStringLiteral("下平三肴"), QStringLiteral("下平四豪")},
        {QStringLiteral("下平五歌"), QStringLiteral("下平六麻")},
        {QStringLiteral("下平八庚"), QStringLiteral("下平九青"), QStringLiteral("下平十蒸")},
        {QStringLiteral("下平十三覃"), QStringLiteral("下平十四盐"), QStringLiteral("下平十五咸")},
    };
    // A group is not its own neighbour; sameRhyme covers that case.
    if (a == b)
        return false;
    for (const QStringList &s : sets)
        if (s.contains(a) && s.contains(b))
            return true;
    return false;
}
