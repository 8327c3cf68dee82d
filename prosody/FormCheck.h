#pragma once

#include "prosody/Allowance.h"
#include "prosody/Departure.h"
#include "prosody/Tone.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// What the check of regulated verse found: whether it applies (a 诗 of 4 or 8 clauses of
// 5 or 7 characters), its verdict, the form (五言绝句, 七言律诗…) and the pattern that fits
// best (平起 or 仄起, 首句入韵 or 不入韵), the poem's rhyme group, the departures at their
// places and the licences taken.
struct FormCheck
{
    Q_DECLARE_TR_FUNCTIONS(FormCheck)

public:
    enum class Verdict {
        None, // not of regulated shape, or not a 诗
        Regular, // 合律
        Licensed, // 合律, with licences named
        ObliqueRhymed, // 合律（仄韵）, licences or not
        Irregular, // 不合近体格律: a level-rhymed poem with a few departures
        Ancient, // 古绝 or 古体: not meant to keep the pattern
    };
    Verdict verdict = Verdict::None;
    bool applies = false;
    QString form;
    QString pattern;
    QString group;
    QList<Departure> departures;
    QList<Allowance> allowances;
    // The tone the chosen pattern asks at each slot, clause by clause, the licences taken
    // into account: Tone::Both at a free slot. Empty for a 古绝 or 古体 and where the check
    // does not apply.
    QList<QList<Tone>> wanted;

    bool regular() const
    {
        return verdict == Verdict::Regular || verdict == Verdict::Licensed
            || verdict == Verdict::ObliqueRhymed;
    }
    // The licences, or the departures, each once and in order, joined by "；".
    QString findings() const;
    // The verdict, then " · " and the form, the pattern and the rhyme group: "合律 · 五言律诗 ·
    // 仄起首句不入韵 · 下平十二侵", "合律（第3句拗，第4句救） · …", "合律（仄韵） · …",
    // "不合近体格律：… · …", or "古绝（不拘平仄）" alone; empty when the check does not apply.
    QString text() const;
    // The tip of the line: the departures of a 古绝 or 古体, which its page does not mark.
    QString tip() const;
};
