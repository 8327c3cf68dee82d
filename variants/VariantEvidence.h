#pragma once

#include "variants/VariantPair.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The pairs of differing characters that two texts of one poem show when they are lined
// up: clause by clause (text/PoemText's clauses, Han characters only) where both texts
// have as many clauses, each pair of clauses of the same length character by character,
// both compared after t2s and NFKC (SearchText::unfolded). A pair of clauses that differs
// in more than `maxPerClause` characters is another wording, not a variant, and is left
// out; so is a pair of texts whose clauses do not line up.
class VariantEvidence
{
public:
    static constexpr int maxPerClause = 2;

    static QList<VariantPair> differences(const QString &text, const QString &other);

    // Records the pairs that `other` (an anthology's text) shows against `text` (the poem's
    // own), under the poem's name: each pair's poems are counted once however many of its
    // texts show it.
    void add(const QString &poem, const QString &text, const QString &other);
    // The pairs seen, each with the names of the poems it was seen in, in the order added.
    const QHash<VariantPair, QStringList> &seen() const { return poems; }
    // How many poems were lined up, and how many showed a pair.
    int linedUp() const { return lined; }

private:
    QHash<VariantPair, QStringList> poems;
    int lined = 0;
};
