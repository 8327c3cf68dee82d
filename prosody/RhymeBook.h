#pragma once

#include "prosody/Reading.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The rhyme groups (韵部): the 106 groups of the 平水韵, each the 廣韻 rhymes that it
// joins (prosody/data/pingshui.tsv), named as 上平一东 … 下平十五咸, 上声一董, 去声一送,
// 入声一屋. A character is in the group of each of its readings.
class RhymeBook
{
public:
    static const RhymeBook &standard();
    // Reads lines of `廣韻 heading TAB tone TAB group`; # comments.
    explicit RhymeBook(const QString &tsv);

    QString groupOf(const QString &heading) const { return groupByHeading.value(heading); }
    // The groups of the readings, each once, in the order of the readings; with
    // `levelOnly` those of the level readings alone.
    QStringList groupsOf(const QList<Reading> &readings, bool levelOnly) const;
    // Neighbouring level groups (邻韵), whose rhymes a first clause may borrow: 东 and 冬,
    // 江 and 阳, 支 微 齐, 鱼 and 虞, 佳 and 灰, 真 文 元, 元 寒 删 先, 萧 肴 豪, 歌 and
    // 麻, 庚 青 蒸, 覃 盐 咸 (as 王力's 汉语诗律学 lists them).
    bool neighbours(const QString &a, const QString &b) const;
    // Every group, in the rhyme book's order.
    QStringList groups() const { return order; }

private:
    QHash<QString, QString> groupByHeading;
    QStringList order;
};
