/*
 * Words a departure by its kind, using just the fields that kind needs: 失粘 names the clause but
 * not the character.
 */
#include "prosody/Departure.h"

QString Departure::text() const
{
    switch (kind) {
    case WrongTone:
        // A wanted tone other than Level, Unknown included, reads 仄.
        return tr("第%1句第%2字应%3")
            .arg(clause)
            .arg(position)
            .arg(wanted == Tone::Level ? tr("平") : tr("仄"));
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
