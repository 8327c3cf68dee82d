#pragma once

#include "pinyin/PinyinChoice.h"
#include "pinyin/PinyinTable.h"
#include "text/Clause.h"

#include <QList>

// Chooses one modern reading for every Han character of a poem's clauses, in this order:
// 1. a 白读 (还 hái, 谁 shéi…) is never chosen for a classical text;
// 2. the form decides (律读): where the caller asks a tone of a character (a fixed slot of
//    the pattern the check chose, a firm slot of a 词's tune) and the character has
//    readings of both tone classes, it takes one of the class asked for (看 kān in a level
//    slot); a free slot (Tone::Both or Unknown) decides nothing;
// 3. a word decides (朝辞 zhāo, 一骑 jì), unless its reading is of another class than the
//    slot asks for;
// 4. otherwise the commonest reading by kHanyuPinlu, kMandarin's first on a tie.
// A reading the form or a word left among several is chosen by rule 4 among them.
class PinyinChooser
{
public:
    explicit PinyinChooser(const PinyinTable &table = PinyinTable::standard());

    // `wanted` holds one tone for each Han character of the clauses, in order (any tone
    // past its end is free).
    QList<PinyinChoice> choose(const QList<Clause> &clauses, const QList<Tone> &wanted) const;

private:
    PinyinChoice choose(const Clause &clause, int index, Tone wanted) const;

    const PinyinTable &table;
};
