#pragma once

#include "prosody/CharMark.h"

#include <QCoreApplication>
#include <QString>

class RhymeBook;

// What hovering a character of the poem page tells of its sound: each of its readings
// (反切, or a modern reading's syllable; tone; rhyme group), and why its mark has the tone it
// has (its readings, a linked form's, a reading kept to named words, the poem's own pattern,
// the chosen pattern's slot).
class ReadingTip
{
    Q_DECLARE_TR_FUNCTIONS(ReadingTip)

public:
    static QString of(const CharMark &mark, const RhymeBook &book);
    // One reading: "古閑切 · 平声 · 上平十五删".
    static QString line(const Reading &reading, const RhymeBook &book);
    // Why the mark has its tone.
    static QString why(const CharMark &mark);
};
