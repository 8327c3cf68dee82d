/*
 * Puts the result of a check into words: findings() joins the departures or the licences, and
 * text() and tip() build their lines around it.
 */
#include "prosody/FormCheck.h"

#include <QStringList>

QString FormCheck::findings() const
{
    QStringList parts;
    if (verdict == Verdict::Irregular || verdict == Verdict::Ancient) {
        for (const Departure &d : departures)
            parts << d.text();
    } else {
        for (const Allowance &a : allowances)
            parts << a.text();
    }
    return parts.join(tr("；"));
}

QString FormCheck::text() const
{
    if (!applies)
        return {};
    QString head;
    switch (verdict) {
    case Verdict::None:
        return {};
    case Verdict::Ancient:
        // Returned before the form, pattern and group are joined on, so it stands alone.
        return form.endsWith(tr("绝句")) ? tr("古绝（不拘平仄）") : tr("古体（不拘平仄）");
    case Verdict::Regular:
        head = tr("合律");
        break;
    case Verdict::Licensed:
        head = tr("合律（%1）").arg(findings());
        break;
    case Verdict::ObliqueRhymed:
        head = allowances.isEmpty() ? tr("合律（仄韵）") : tr("合律（仄韵；%1）").arg(findings());
        break;
    case Verdict::Irregular:
        head = tr("不合近体格律：%1").arg(findings());
        break;
    }
    // The form and pattern go in as they are; only an empty group is left out, with its separator.
    QStringList parts{head, form, pattern};
    if (!group.isEmpty())
        parts << group;
    return parts.join(tr(" · "));
}

QString FormCheck::tip() const
{
    // Only here are these departures told: text() lists an irregular poem's itself.
    if (verdict != Verdict::Ancient || departures.isEmpty())
        return {};
    return tr("不合近体格律：%1").arg(findings());
}
