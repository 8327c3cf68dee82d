#pragma once

#include "prosody/Reading.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The rhyme groups (韵部): the 106 groups of the 平水韵, each the 廣韻 rhymes that it
// joins (prosody/data/pingshui.tsv), named as 上平一东 … 下平十五咸, 上声一董, 去声一送,
// 入声一屋. A character is in the group of each of its readings, and in the level groups
// that the rhyme additions admit it to (prosody/data/rhyme-additions.tsv, which
// scripts/rhymes counts from the rhymes of 唐's regulated verse: 涯 in 下平六麻).
class RhymeBook
{
public:
    // The committed groups and additions, read once.
    static const RhymeBook &standard();
    // The 14 韵 of 中华新韵 (一麻 … 十四姑, prosody/data/xinyun-groups.tsv), reached from the
    // headings of ToneTable::xinyun() (a final and its tone): a level and an oblique reading
    // of one final share its 韵, and no 韵 neighbours another.
    static const RhymeBook &xinyun();
    // Reads lines of `廣韻 heading TAB tone TAB group`, and of the additions `character TAB
    // group TAB …`; # comments.
    explicit RhymeBook(const QString &tsv, const QString &additions = {});

    QString groupOf(const QString &heading) const { return groupByHeading.value(heading); }
    // The groups of the readings, each once, in the order of the readings; with
    // `levelOnly` those of the level readings alone.
    QStringList groupsOf(const QList<Reading> &readings, bool levelOnly) const;
    // A rhyme's level groups: of its level readings, then those it is admitted to.
    QStringList levelGroupsOf(char32_t c, const QList<Reading> &readings) const;
    // A rhyme's oblique groups: of its oblique readings.
    QStringList obliqueGroupsOf(const QList<Reading> &readings) const;
    // The level groups the additions admit a character to, none of its readings' own.
    QStringList additionsOf(char32_t c) const { return admitted.value(c); }
    // Whether two groups rhyme together: the same group, or the 上声 and the 去声 group of
    // one rhyme (一董 and 一送, 十七筱 and 十八啸), which 仄韵 regulated verse commonly
    // mixes (王力, 汉语诗律学); 入声 mixes with neither.
    bool sameRhyme(const QString &a, const QString &b) const;
    // Neighbouring level groups (邻韵), whose rhymes a first clause may borrow: 东 and 冬,
    // 江 and 阳, 支 微 齐, 鱼 and 虞, 佳 and 灰, 真 文 元, 元 寒 删 先, 萧 肴 豪, 歌 and
    // 麻, 庚 青 蒸, 覃 盐 咸 (as 王力's 汉语诗律学 lists them).
    bool neighbours(const QString &a, const QString &b) const;
    // Every group, in the rhyme book's order.
    QStringList groups() const { return order; }

private:
    QHash<QString, QString> groupByHeading;
    QHash<char32_t, QStringList> admitted;
    QHash<QString, QString> counterpart; // the 去声 group of a 上声 one's rhyme, and back
    QStringList order;
};
