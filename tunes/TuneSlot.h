#pragma once

#include "prosody/Tone.h"

#include <QChar>

// One slot of a tune's form (the 2nd character of its 3rd run): how many of the form's 词
// put a level and how many an oblique character there, counting only characters whose
// readings all have one tone.
struct TuneSlot
{
    int level = 0;
    int oblique = 0;

    // 平 at this share of level characters or more, 仄 at 1 minus it or less, else 中.
    static constexpr double marked = 0.80;
    // A slot this firm marks a departure (▲); between `marked` and this, a tip alone.
    static constexpr double firm = 0.95;

    int counted() const { return level + oblique; }
    // The share of the commoner tone, 0 when nothing counted.
    double share() const
    {
        return counted() == 0 ? 0.0 : double(level > oblique ? level : oblique) / counted();
    }
    // The tone the slot asks for (level or oblique), unknown for a free one (中).
    Tone wanted() const
    {
        if (counted() == 0)
            return Tone::Unknown;
        const double l = double(level) / counted();
        return l >= marked ? Tone::Level : l <= 1 - marked ? Tone::Oblique : Tone::Unknown;
    }
    bool isFirm() const { return wanted() != Tone::Unknown && share() >= firm; }
    // 平, 仄 or 中.
    QChar mark() const
    {
        const Tone t = wanted();
        return t == Tone::Level ? QChar(u'平') : t == Tone::Oblique ? QChar(u'仄') : QChar(u'中');
    }
};
