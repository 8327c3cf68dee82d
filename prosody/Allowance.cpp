/*
 * Words one licence as a phrase, its kind choosing which fields are read: the group, the clause,
 * or the clause and its remedy.
 */
#include "prosody/Allowance.h"

QString Allowance::text() const
{
    switch (kind) {
    case NeighbourRhyme:
        return tr("首句用邻韵%1").arg(group);
    case SwappedClause:
        return tr("第%1句平平仄平仄").arg(clause);
    case Remedied:
        return tr("第%1句拗，第%2句救").arg(clause).arg(remedy);
    case HalfOblique:
        // A remedy of 0 counts as none: clause 3 then gives 第3句半拗 alone.
        return remedy ? tr("第%1句半拗，第%2句救").arg(clause).arg(remedy)
                      : tr("第%1句半拗").arg(clause);
    case LonelyLevelRemedied:
        return tr("第%1句孤平拗救").arg(clause);
    case FirstClauseRemedied:
        return tr("第%1句仄仄平仄平").arg(clause);
    }
    return {};
}
