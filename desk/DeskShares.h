#pragma once

#include "prosody/FormCheck.h"
#include "prosody/ToneTable.h"

#include <QString>
#include <QStringList>

// What the collection does, for the desk's tips: how often the form's poems of 唐 and 宋
// keep a slot (prosody's FormShares), and the commonest characters of a rhyme group in the
// collection's rhyme positions (prosody's RhymeShares). The one place the desk reaches
// those tables.
class DeskShares
{
public:
    // The slot's share in the form the check chose: `clause` and `index` from 0, as
    // FormCheck::wanted is indexed. Empty when there is none.
    static QString slotTip(const FormCheck &check, int clause, int index);
    // At most `n` characters of the group, the commonest first, each once, in the script
    // of the text typed: the table keeps them as the collection writes them (a 诗's in
    // traditional, a 词's in simplified script).
    static QStringList commonest(const QString &group, int n, ToneTable::Script script);
};
