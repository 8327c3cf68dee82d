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
    bool rhyme = false;
    QStringList groups; // a rhyme character's groups
    bool departure = false;
};
