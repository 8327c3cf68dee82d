/*
 * Words a licence by its kind, naming its group or clause.
 */
#include "prosody/Allowance.h"

QString Allowance::text() const
{
    if (kind == NeighbourRhyme)
        return tr("首句用邻韵%1").arg(group);
    return tr("第%1句平平仄平仄").arg(clause);
}
