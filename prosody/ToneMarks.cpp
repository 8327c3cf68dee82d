/*
 * Gives each character of a poem's clauses its offset and tone, from the poem's own pattern or
 * from the readings. The choice is made once, before the loop, for the whole poem.
 */
#include "prosody/ToneMarks.h"

#include "prosody/Strains.h"

bool ToneMarks::linesUp(const QList<Clause> &clauses, const QList<QList<Tone>> &pattern)
{
    if (clauses.size() != pattern.size())
        return false;
    for (int i = 0; i < clauses.size(); ++i)
        if (clauses.at(i).size() != pattern.at(i).size())
            return false;
    return true;
}

QList<QList<CharMark>> ToneMarks::of(const QList<Clause> &clauses, const QString &strains,
                                     const ToneTable &table, ToneTable::Script script)
{
    const QList<QList<Tone>> pattern = Strains::clauses(strains);
    // One clause of another length sends the whole poem to the readings, so the two sources never
    // mix.
    const bool fromStrains = !pattern.isEmpty() && linesUp(clauses, pattern);
    QList<QList<CharMark>> marks;
    for (int i = 0; i < clauses.size(); ++i) {
        const Clause &c = clauses.at(i);
        QList<CharMark> row;
        for (int j = 0; j < c.size(); ++j) {
            CharMark m;
            m.offset = c.offsets.at(j);
            m.character = c.characters.at(j);
            m.fromStrains = fromStrains;
            // linesUp has shown that i and j both exist in the pattern.
            m.tone = fromStrains ? pattern.at(i).at(j) : table.tone(m.character, script);
            row << m;
        }
        marks << row;
    }
    return marks;
}
