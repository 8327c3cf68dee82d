/*
 * Words one departure as a phrase naming its clause, with the character, the group or the further
 * rules broken where the kind has them.
 */
#include "prosody/Departure.h"

#include <QStringList>

QString Departure::text() const
{
    switch (kind) {
    case WrongTone: {
        const QString base = tr("第%1句第%2字应%3")
                                 .arg(clause)
                                 .arg(position)
                                 .arg(wanted == Tone::Level ? tr("平") : tr("仄"));
        if (also.isEmpty())
            return base;
        QStringList rules;
        // Only Opposition is told apart; another kind in the list reads as 失粘. Clause 3, character
        // 2, wanting level, with Opposition gives 第3句第2字应平（失对）.
        for (const Kind k : also)
            rules << (k == Opposition ? tr("失对") : tr("失粘"));
        return tr("%1（%2）").arg(base, rules.join(tr("、")));
    }
    case LonelyLevel:
        return tr("第%1句孤平").arg(clause);
    case ThreeLevelEnd:
        return tr("第%1句三平尾").arg(clause);
    case Opposition:
        return tr("第%1句第%2字失对").arg(clause).arg(position);
    case Adhesion:
        return tr("第%1句失粘").arg(clause);
    case OutOfGroup:
        return tr("第%1句出韵（不在%2）").arg(clause).arg(group);
    }
    return {};
}
