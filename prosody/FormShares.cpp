/*
 * Loads a tab-separated table of counts into a hash and looks up one slot at a time. The
 * constructor and slot() both go through key(), so a row is found only when form, pattern, rhyme
 * tone, clause and character all agree. tip() takes a finished check, shortens its form name to
 * the table's and turns the slot's counts into a percentage.
 */
#include "prosody/FormShares.h"

#include "prosody/FormCheck.h"

#include <QFile>

const FormShares &FormShares::standard()
{
    static const FormShares shares([] {
        QFile file(QStringLiteral(":/lumo/prosody/form-shares.tsv"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }());
    return shares;
}

FormShares::FormShares(const QString &tsv)
{
    for (QStringView line : QStringView(tsv).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> f = line.split(QLatin1Char('\t'));
        if (f.size() < 8)
            continue;
        // The table counts clause and character from 1, the hash from 0. A later row with the same
        // key replaces the earlier one.
        counts.insert(key(f.at(0).toString(), f.at(1).toString(), f.at(2) == QStringLiteral("仄"),
                          f.at(4).toInt() - 1, f.at(5).toInt() - 1),
                      Slot{f.at(3).toInt(), f.at(6).toInt(), f.at(7).toInt()});
    }
}

QString FormShares::key(const QString &form, const QString &pattern, bool obliqueRhymes, int clause,
                        int index)
{
    return form + QLatin1Char('\t') + pattern
        + (obliqueRhymes ? QStringLiteral("\t仄\t") : QStringLiteral("\t平\t"))
        + QString::number(clause) + QLatin1Char('\t') + QString::number(index);
}

// Keeps the first and third characters, so 五言绝句 gives 五绝; a name of another length comes back
// unchanged.
QString FormShares::shortForm(const QString &form)
{
    // 五言绝句: the length and the kind.
    return form.size() == 4 ? QString(form.at(0)) + form.at(2) : form;
}

FormShares::Slot FormShares::slot(const QString &form, const QString &pattern, bool obliqueRhymes,
                                  int clause, int index) const
{
    return counts.value(key(form, pattern, obliqueRhymes, clause, index));
}

QString FormShares::tip(const FormCheck &check, int clause, int index) const
{
    if (!check.applies || check.form.isEmpty())
        return {};
    const bool oblique = check.verdict == FormCheck::Verdict::ObliqueRhymed;
    const QString form = shortForm(check.form);
    const Slot s = slot(form, check.pattern, oblique, clause, index);
    const int known = s.level + s.oblique;
    // With no character of known tone there is nothing to divide by below.
    if (s.poems == 0 || known == 0)
        return {};
    // A departure puts the other tone where the slot asks for one: say how many did so.
    const Tone wanted = check.wanted.value(clause).value(index, Tone::Both);
    // A slot that wants level reports the oblique share; one that wants oblique, is free or lies
    // outside the wanted lists reports the level share.
    const bool level = !Tones::certain(wanted) || wanted == Tone::Oblique;
    // The share is of the characters of known tone, not of the poems: 20 level and 1980 oblique
    // give 1.
    const int share = qRound(100.0 * (level ? s.level : s.oblique) / known);
    return tr("唐宋%1%2%3者%4首，第%5句第%6字用%7者%8%")
        .arg(form, oblique ? tr("（仄韵）") : QString(), check.pattern)
        .arg(s.poems)
        .arg(clause + 1)
        .arg(index + 1)
        .arg(level ? tr("平") : tr("仄"))
        .arg(share);
}
