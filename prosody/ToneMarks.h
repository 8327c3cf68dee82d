#pragma once

#include "prosody/CharMark.h"
#include "prosody/ToneTable.h"
#include "text/Clause.h"

#include <QList>
#include <QString>

class WordReadings;

// The tone marks of a poem's clauses. A character with readings takes its tone from them:
// one tone, or both for a two-reading character, which is never guessed; a reading kept
// to named words counts only in them. The poem's own pattern (`strains`), where it lines
// up with the clauses, gives the tone of a character without readings only (its ？ stays
// unknown). Without `words`, those of the table (ToneTable::words()).
class ToneMarks
{
public:
    static QList<QList<CharMark>> of(const QList<Clause> &clauses, const QString &strains,
                                     const ToneTable &table, ToneTable::Script script);
    static QList<QList<CharMark>> of(const QList<Clause> &clauses, const QString &strains,
                                     const ToneTable &table, ToneTable::Script script,
                                     const WordReadings &words);
    // Whether each clause of the pattern has as many tones as the clause characters.
    static bool linesUp(const QList<Clause> &clauses, const QList<QList<Tone>> &pattern);
    // The mark of one character from its readings alone (no pattern).
    static CharMark of(const Clause &clause, int index, const ToneTable &table,
                       ToneTable::Script script, const WordReadings &words);
};
