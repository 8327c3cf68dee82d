/*
 * Fetches figures on the collection for the desk's tips, passing slot shares through and turning a
 * rhyme group's characters into the script asked for.
 */
#include "desk/DeskShares.h"

#include "prosody/FormShares.h"
#include "prosody/RhymeShares.h"
#include "text/ChineseConverter.h"

QString DeskShares::slotTip(const FormCheck &check, int clause, int index)
{
    return FormShares::standard().tip(check, clause, index);
}

QStringList DeskShares::commonest(const QString &group, int n, ToneTable::Script script)
{
    // Both converters are built once and reused by later calls.
    static const ChineseConverter toSimplified(ChineseConverter::ToSimplified);
    static const ChineseConverter toTraditional(ChineseConverter::ToTraditional);
    const ChineseConverter &converter =
        script == ToneTable::Script::Simplified ? toSimplified : toTraditional;
    // More than asked for: two forms may become one.
    QStringList found;
    // For n = 9 up to 18 characters are requested; a form met again after conversion is dropped,
    // and the loop stops at the ninth.
    for (const QString &c : RhymeShares::standard().commonest(group, 2 * n)) {
        const QString shown = converter.convert(c);
        if (!found.contains(shown))
            found << shown;
        if (found.size() == n)
            break;
    }
    return found;
}
