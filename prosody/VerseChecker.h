#pragma once

#include "prosody/CharMark.h"
#include "prosody/FormCheck.h"
#include "prosody/ToneTable.h"

#include <QList>

class RhymeBook;

// The check of regulated verse (近体诗): a 诗 whose text is exactly 4 or 8 clauses, each of
// exactly 5 or 7 Han characters, all of one length (五绝, 七绝, 五律, 七律).
//
// The rhymes are oblique when more even clauses end oblique than level. The tones are
// matched against the four patterns of the rhymes' tone (平起 or 仄起, first clause rhyming
// or not; the 仄韵 ones exchange the clauses of each couplet of the level ones) and the
// pattern with the fewest departures is taken. The 1st and 3rd characters of a 五言 clause
// and the 1st, 3rd and 5th of a 七言 one are free, never the last; a two-reading character,
// or one of unknown tone, fits either tone. 孤平 and 三平尾 are reported also where a free
// position causes them, and so are 失对 and 失粘, each with the wrong tone that causes it.
// The rhymes must fall in one group (上声 and 去声 of one rhyme count as one).
//
// The licences, after 王力's 诗词格律, are accepted and named: 对句相救, 半拗, 孤平拗救,
// 平平仄平仄 for 平平平仄仄 (its 1st level, as 王力 asks: 仄平仄平仄 is a departure), and a
// first clause rhyming in a neighbouring group. 孟浩然's "八月湖水平", a rhyming first
// clause 仄仄平仄平, is read as 仄仄仄平平 whose oblique 4th a level 3rd makes up for within
// the clause, which 王力's 汉语诗律学 counts among the 拗救; it is accepted in the first
// clause alone, where it is found.
//
// A poem of regulated shape is 古绝 or 古体 (Verdict::Ancient) when its rhymes are not of one
// tone or one group, when it rhymes oblique and does not keep a 仄韵 pattern, or when more
// than a quarter of its fixed positions depart from the nearest pattern, couplet by couplet.
// Once the pattern is chosen, a two-reading character in a fixed slot takes the slot's
// tone (CharMark::Source::Slot).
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
