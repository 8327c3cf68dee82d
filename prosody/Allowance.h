#pragma once

#include <QCoreApplication>
#include <QString>

// A licence the form allows and the check names (拗救 after 王力's 诗词格律):
// - NeighbourRhyme: a first clause rhyming in a neighbouring group (邻韵);
// - SwappedClause: 平平仄平仄 in place of 平平平仄仄 (七言 仄仄平平仄平仄), its 1st (3rd)
//   character level;
// - Remedied: 对句相救, a 仄仄平平仄 (平平仄仄平平仄) whose 4th (6th) character, or 3rd and
//   4th (5th and 6th), are oblique, made up for by a level 3rd (5th) in the next clause;
// - HalfOblique: 半拗, 仄仄仄平仄 (平平仄仄仄平仄) for 仄仄平平仄, remedied or not;
// - LonelyLevelRemedied: 孤平拗救, 仄平平仄平 (仄仄仄平平仄平) for 平平仄仄平;
// - FirstClauseRemedied: a rhyming first clause 仄仄平仄平 (平平仄仄平仄平) for 仄仄仄平平,
//   its 4th (6th) oblique made up for by a level 3rd (5th) in the clause itself.
struct Allowance
{
    Q_DECLARE_TR_FUNCTIONS(Allowance)

public:
    enum Kind {
        NeighbourRhyme,
        SwappedClause,
        Remedied,
        HalfOblique,
        LonelyLevelRemedied,
        FirstClauseRemedied
    };
    Kind kind = NeighbourRhyme;
    int clause = 0; // from 1
    QString group; // NeighbourRhyme: the neighbouring group the first clause rhymes in
    int remedy = 0; // Remedied, HalfOblique: the clause that makes up for it, 0 for none

    QString text() const;
    bool operator==(const Allowance &o) const
    {
        return kind == o.kind && clause == o.clause && group == o.group && remedy == o.remedy;
    }
};
