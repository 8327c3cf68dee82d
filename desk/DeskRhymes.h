#pragma once

#include "prosody/CharMark.h"
#include "prosody/RhymeBook.h"
#include "tunes/CilinRhymes.h"

#include <QList>

// The desk checks a 诗 or a 词 against any of its three rhyme books, and the checks take a
// book of their own kind: VerseChecker a RhymeBook of groups, TuneCheck the 部 of
// CilinRhymes. This gives each the other's: the 19 部 of 词林正韵 as groups, and the groups
// of a RhymeBook (平水韵, 中华新韵) as 部, so that both checks run unchanged.
class DeskRhymes
{
public:
    // 词林正韵's 部 as the groups of a 诗's rhymes, from the committed tunes/data/cilin.tsv.
    // 泰, which 戈载 splits by its halves, takes one 部 here: a 去声 rhyme, which no level
    // rhyme of regulated verse meets.
    static const RhymeBook &cilinGroups();
    // The groups of `book` as the 部 of the readings the marks hold: what a 词's rhymes are
    // judged by under that book.
    static CilinRhymes partsFrom(const RhymeBook &book, const QList<CharMark> &marks);
};
