#pragma once

#include "prosody/Tone.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// One departure of a regulated verse from its form, at its place: the clause and the
// character whose mark shows it, both from 1. A character is reported once: the 失对 or
// 失粘 that its wrong tone causes goes with it (`also`).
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
    QList<Kind> also; // WrongTone: the 失对 and 失粘 it causes

    // How many rules it breaks.
    int rules() const { return 1 + int(also.size()); }
    QString text() const;
    bool operator==(const Departure &o) const
    {
        return kind == o.kind && clause == o.clause && position == o.position && wanted == o.wanted
            && group == o.group && also == o.also;
    }
};
