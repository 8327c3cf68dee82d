#pragma once

#include "tunes/TuneSlot.h"

#include <QList>
#include <QString>

// One form (体) of a tune: the run lengths its 词 share and the tone class of its rhymes,
// how many 词 of the tune have it, each slot's counts, and the rhyme positions, each with
// its 韵段 (a chain of rhymes; a new chain is a change of rhyme, 换韵).
struct TuneForm
{
    int count = 0;
    QList<int> runs;
    QString rhymeClass; // 平韵, 仄韵 or 平仄韵
    // For each run, its 韵段 from 1 when its end rhymes, else 0.
    QList<int> chains;
    QList<QList<TuneSlot>> slotCounts;

    bool rhymes(int run) const { return chains.value(run) > 0; }
    int chainCount() const
    {
        int n = 0;
        for (int c : chains)
            n = c > n ? c : n;
        return n;
    }
    // The pattern in 中平仄, runs joined by "，", each rhyme followed by ◎.
    QString pattern() const
    {
        QString p;
        for (int r = 0; r < slotCounts.size(); ++r) {
            if (r > 0)
                p += QStringLiteral("，");
            for (const TuneSlot &s : slotCounts.at(r))
                p += s.mark();
            if (rhymes(r))
                p += QStringLiteral("◎");
        }
        return p;
    }
};
