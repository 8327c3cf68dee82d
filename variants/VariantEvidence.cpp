/*
 * Lines up two texts of a poem and gathers the characters in which they differ. `differences`
 * keeps no state and gives the pairs of one comparison; `add` files them under the poem's name, so
 * that evidence builds up per pair over repeated calls.
 */
#include "variants/VariantEvidence.h"

#include "text/PoemText.h"
#include "text/SearchText.h"

QList<VariantPair> VariantEvidence::differences(const QString &text, const QString &other)
{
    const QList<Clause> a = PoemText::hanClauses(text);
    const QList<Clause> b = PoemText::hanClauses(other);
    QList<VariantPair> result;
    if (a.size() != b.size())
        return result;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).size() != b.at(i).size())
            continue;
        // The clause's characters as one text: t2s converts some by their neighbours.
        const QList<uint> x =
            SearchText::unfolded(QString::fromUcs4(a.at(i).characters.constData(), a.at(i).size()))
                .toUcs4();
        const QList<uint> y =
            SearchText::unfolded(QString::fromUcs4(b.at(i).characters.constData(), b.at(i).size()))
                .toUcs4();
        // Conversion can change a clause's length, so equal lengths before it do not prove that
        // position k matches in both.
        if (x.size() != y.size())
            continue;
        QList<VariantPair> clause;
        for (qsizetype k = 0; k < x.size(); ++k)
            if (x.at(k) != y.at(k))
                clause.append(VariantPair(x.at(k), y.at(k)));
        // Counted by position, before duplicates go: one pair at three places is three differences
        // and drops this clause, but not the others.
        if (clause.size() > maxPerClause)
            continue;
        for (const VariantPair &p : std::as_const(clause))
            if (!result.contains(p))
                result << p;
    }
    return result;
}

void VariantEvidence::add(const QString &poem, const QString &text, const QString &other)
{
    ++lined;
    for (const VariantPair &p : differences(text, other)) {
        QStringList &names = poems[p];
        if (!names.contains(poem))
            names << poem;
    }
}
