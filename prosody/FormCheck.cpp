/*
 * Joins the departures, or when there are none the licences, into one verdict.
 */
#include "prosody/FormCheck.h"

#include <QStringList>

QString FormCheck::text() const
{
    if (!applies)
        return {};
    const QString separator = tr("；");
    QStringList parts;
    if (departures.isEmpty()) {
        for (const Allowance &a : allowances)
            parts << a.text();
        return parts.isEmpty() ? tr("合律") : tr("合律（%1）").arg(parts.join(separator));
    }
    // Once there is a departure, the licences taken go unmentioned.
    for (const Departure &d : departures)
        parts << d.text();
    return tr("不合近体格律：%1").arg(parts.join(separator));
}
