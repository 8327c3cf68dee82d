#pragma once

#include "prosody/CharMark.h"
#include "prosody/ToneTable.h"
#include "text/Clause.h"

#include <QList>
#include <QString>

// The tone marks of a poem's clauses. Where the poem's own pattern (`strains`) lines up
// with its clauses, clause by clause and character by character, the pattern gives the
// tones; otherwise, and for a poem without one, the readings do, and a two-reading
// character is marked both, never guessed.
class ToneMarks
{
public:
    static QList<QList<CharMark>> of(const QList<Clause> &clauses, const QString &strains,
                                     const ToneTable &table, ToneTable::Script script);
    // Whether each clause of the pattern has as many tones as the clause characters.
    static bool linesUp(const QList<Clause> &clauses, const QList<QList<Tone>> &pattern);
};
