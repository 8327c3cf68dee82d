#pragma once

#include "prosody/Tone.h"

#include <QStringList>

// The mark under one Han character of a poem: its tone, whether it rhymes (with its rhyme
// groups, the tip of the mark) and whether it departs from the form.
struct CharMark
{
    int offset = 0; // where it stands in the poem's text, in UTF-16 units
    char32_t character = 0;
    Tone tone = Tone::Unknown;
    bool fromStrains = false; // the poem's own pattern gave the tone, not the readings
    // What decided the tone: the character's own readings, those of a linked form, a
    // reading kept to named words, the poem's own pattern, or the check's chosen slot.
    enum class Source { None, Readings, LinkedForm, WordRule, Strains, Slot };
    Source source = Source::None;
    bool rhyme = false;
    QStringList groups; // a rhyme character's groups
    bool departure = false;
};
