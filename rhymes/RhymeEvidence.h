#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class RhymeBook;
class ToneTable;

// The rhymes of regulated verse (4 or 8 clauses of 5 or 7 characters) counted for the rhyme
// additions. At each rhyme of an even clause whose other even clauses share exactly one
// level group, the character is counted as rhyming there; when none of its level readings
// gives that group, as rhyming outside its readings. Each poem counts once for a character.
class RhymeEvidence
{
public:
    // The rhyme groups of the readings alone (no additions).
    RhymeEvidence(const ToneTable &tones, const RhymeBook &book);

    void add(const QString &text);

    // A pair of a character and a group its readings do not give, with what it was seen in.
    struct Pair
    {
        char32_t character = 0;
        QString group;
        int poems = 0; // poems it rhymes in the group in
        int uses = 0; // poems it rhymes in at a counted place
        QString reason; // why it is left out; empty when admitted
    };
    // Every pair seen in at least `listed` poems, most poems first. Admitted: in at least
    // `minPoems` poems and a tenth of the uses, never in a group neighbouring one of the
    // character's own (邻韵, as real 出韵 would pass), only for a character with a level
    // reading.
    QList<Pair> pairs(int minPoems, int listed) const;
    int poemsCounted() const { return counted; }

private:
    const ToneTable &tones;
    const RhymeBook &book;
    QHash<char32_t, int> uses;
    QHash<char32_t, QHash<QString, int>> outside;
    int counted = 0;
};
