#pragma once

#include "prosody/Tone.h"

#include <QCoreApplication>
#include <QString>

// One departure of a regulated verse from its form, at its place: the clause and the
// character whose mark shows it, both from 1.
struct Departure
{
    Q_DECLARE_TR_FUNCTIONS(Departure)

public:
    enum Kind {
        WrongTone, // a fixed position holds the other tone
        LonelyLevel, // 孤平: a level-ending clause with one level character besides the rhyme
        ThreeLevelEnd, // 三平尾
        Opposition, // 失对: a couplet's 2nd, 4th (6th) characters not opposite
        Adhesion, // 失粘: a couplet's 2nd character not the previous couplet's
        OutOfGroup, // 出韵: a rhyme outside the poem's group
    };
    Kind kind = WrongTone;
    int clause = 0;
    int position = 0;
    Tone wanted = Tone::Unknown; // WrongTone: the tone the pattern asks for
    QString group; // OutOfGroup: the poem's group

    QString text() const;
    bool operator==(const Departure &o) const
    {
        return kind == o.kind && clause == o.clause && position == o.position && wanted == o.wanted
            && group == o.group;
    }
};
