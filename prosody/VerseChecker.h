#pragma once

#include "prosody/CharMark.h"
#include "prosody/FormCheck.h"
#include "prosody/ToneTable.h"

#include <QList>

class RhymeBook;

// The check of regulated verse (近体诗): a 诗 whose text is exactly 4 or 8 clauses, each of
// exactly 5 or 7 Han characters, all of one length (五绝, 七绝, 五律, 七律).
//
// The tones are matched against the four standard patterns (平起 or 仄起, first clause
// rhyming or not) and the pattern with the fewest departures is taken. The 1st and 3rd
// characters of a 五言 clause and the 1st, 3rd and 5th of a 七言 one are free, never the
// last; a two-reading character, or one of unknown tone, fits either tone. 孤平 and 三平尾
// are reported also where a free position causes them, and so are 失对 and 失粘. The rhymes
// must fall in one group; a first clause rhyming in a neighbouring group (邻韵) is
// accepted and named, and so is 平平仄平仄 in place of 平平平仄仄.
class VerseChecker
{
public:
    VerseChecker(const ToneTable &tones, const RhymeBook &book,
                 ToneTable::Script script = ToneTable::Script::Traditional);

    static bool isRegulated(const QList<int> &clauseSizes);
    // Checks the marks of a poem's clauses, and marks the rhymes (with their groups) and
    // the characters that depart from the form. Does nothing, and says it does not apply,
    // unless the clauses are those of regulated verse.
    FormCheck check(QList<QList<CharMark>> &clauses) const;

private:
    const ToneTable &tones;
    const RhymeBook &book;
    ToneTable::Script script;
};
