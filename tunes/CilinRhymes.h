#pragma once

#include "prosody/Reading.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The 19 部 of 词林正韵 (戈载, 1821), the rhyme book of 词: each reached from a reading's 廣韻
// rhyme heading (tunes/data/cilin.tsv, by hand; 泰 by its 開合 half), and for the 佳, 蟹 and
// 卦 characters that 戈载 puts in 第十部 from a list of its own (tunes/data/cilin-tenth.tsv).
// A 部 holds the level and oblique rhymes of one sound (第七部: 元寒先… and 阮旱銑…); the
// 入声 部 are 第十五 to 第十九.
class CilinRhymes
{
public:
    static const CilinRhymes &standard();
    // Lines of `heading TAB tone TAB 開合 (or empty) TAB 部`, and of `character TAB heading
    // TAB 部`; # comments.
    CilinRhymes(const QString &headings, const QString &tenth);

    // The 部 of one reading of the character.
    QString partOf(char32_t c, const Reading &reading) const;
    // The 部 of the readings, each once, in the order of the readings.
    QStringList partsOf(char32_t c, const QList<Reading> &readings) const;
    // The 部 in the book's order, 第一部 to 第十九部.
    QStringList parts() const { return order; }

private:
    QHash<QString, QString> byHeading; // heading, or heading + 開合 for 泰
    QHash<QString, QString> tenthPart; // character + heading
    QStringList order;
};
