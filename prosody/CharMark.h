#pragma once

#include "prosody/Reading.h"
#include "prosody/Tone.h"
#include "prosody/WordReading.h"

#include <QList>
#include <QStringList>

// The mark under one Han character of a poem: its tone, whether it rhymes (with its rhyme
// groups, the tip of the mark) and whether it departs from the form.
struct CharMark
{
    int offset = 0; // where it stands in the poem's text, in UTF-16 units
    char32_t character = 0;
    Tone tone = Tone::Unknown;
    // What decided the tone: the character's own readings, those of a linked form, a
    // reading kept to named words, the poem's own pattern, or the check's chosen slot.
    enum class Source { None, Readings, LinkedForm, WordRule, Strains, Slot };
    Source source = Source::None;
    bool rhyme = false;
    QStringList groups; // a rhyme character's groups
    bool departure = false;
    // Every reading found for the character (its own, or its linked forms'), the linked
    // forms they come from, and the readings kept to named words among them, with the
    // word the clause has there: what a reader is told of the tone.
    QList<Reading> readings;
    QList<char32_t> forms;
    QList<WordReading> wordRows;
    QString word;
    // What a check against a pattern says of the slot, for the tip (a 词's tune: "本调590首中
    // 96%用仄"); empty when nothing.
    QString note;
};
