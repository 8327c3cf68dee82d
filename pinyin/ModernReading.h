#pragma once

#include "prosody/Tone.h"

#include <QString>

// A modern reading (今读) of a character, from Unihan: its syllable with the tone mark, how
// common it is (kHanyuPinlu), whether kMandarin gives it first, and its tone class, that of
// the 廣韻 reading it comes from (level or oblique; a 1st-tone reading from 入 is oblique).
struct ModernReading
{
    QString syllable;
    int count = 0;
    bool isDefault = false;
    Tone tone = Tone::Unknown;
    QString fanqie; // of the 廣韻 reading it comes from; empty when none fits
    bool colloquial = false; // a 白读, never chosen for a classical text
};
