#pragma once

#include "prosody/FormCheck.h"

#include <QString>
#include <QStringList>

// What the collection does, for the desk's tips: how often the form's poems of 唐 and 宋
// keep a slot (prosody's FormShares), and the commonest characters of a rhyme group in the
// collection's rhyme positions (prosody's RhymeShares). The one place the desk reaches
// those tables: until they are compiled in, it says they are not (available()) and gives
// nothing.
class DeskShares
{
public:
    static bool available();
    // The slot's share in the form the check chose: `clause` and `index` from 0, as
    // FormCheck::wanted is indexed. Empty when there is none.
    static QString slotTip(const FormCheck &check, int clause, int index);
    // At most `n` characters of the group, the commonest first.
    static QStringList commonest(const QString &group, int n);
};
