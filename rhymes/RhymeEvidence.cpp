/*
 * Tallies, poem by poem, how often a character rhymes and how often it does so in a group its
 * readings do not give, then judges the tallies. add() fills the two hashes; pairs() only reads
 * them, so its verdicts hold for the poems added so far and it belongs after the last add().
 */
#include "rhymes/RhymeEvidence.h"

#include "prosody/RhymeBook.h"
#include "prosody/ToneTable.h"
#include "prosody/VerseChecker.h"
#include "text/PoemText.h"

#include <algorithm>

// Both are kept as references, so they must outlive this object.
RhymeEvidence::RhymeEvidence(const ToneTable &toneTable, const RhymeBook &rhymeBook)
    : tones(toneTable), book(rhymeBook)
{
}

void RhymeEvidence::add(const QString &text)
{
    const QList<Clause> clauses = PoemText::hanClauses(text);
    QList<int> sizes;
    for (const Clause &c : clauses)
        sizes << int(c.size());
    // Leaves before anything is counted. Past this point the clauses have characters, which last()
    // below needs.
    if (!VerseChecker::isRegulated(sizes))
        return;
    QList<char32_t> ends;
    QList<QStringList> groups;
    // Even clauses sit at odd indexes: 1, 3, 5, 7 of eight.
    for (int i = 1; i < clauses.size(); i += 2) {
        ends << clauses.at(i).characters.last();
        groups << book.groupsOf(tones.readings(ends.last()), true);
    }
    ++counted;
    QSet<char32_t> seen;
    for (int k = 0; k < ends.size(); ++k) {
        // The one group the other rhymes share.
        QStringList shared;
        bool first = true;
        for (int o = 0; o < ends.size(); ++o) {
            if (o == k)
                continue;
            if (first) {
                shared = groups.at(o);
                first = false;
            } else {
                // Intersects in place. With groups {A}, {A,B}, {A}, {C}, the fourth rhyme sees A
                // shared and counts as outside in A; the first sees nothing shared and is not
                // counted.
                shared.erase(
                    std::remove_if(shared.begin(), shared.end(),
                                   [&](const QString &g) { return !groups.at(o).contains(g); }),
                    shared.end());
            }
        }
        const char32_t c = ends.at(k);
        // Only a counted place marks the character as seen, so a repeat of it may still count
        // after a place that did not.
        if (shared.size() != 1 || seen.contains(c) || !tones.has(c))
            continue;
        seen.insert(c);
        ++uses[c];
        if (!groups.at(k).contains(shared.first()))
            ++outside[c][shared.first()];
    }
}

QList<RhymeEvidence::Pair> RhymeEvidence::pairs(int minPoems, int listed) const
{
    QList<Pair> found;
    for (auto it = outside.cbegin(); it != outside.cend(); ++it)
        for (auto g = it.value().cbegin(); g != it.value().cend(); ++g) {
            // A pair below the listing threshold is dropped without a reason.
            if (g.value() < listed)
                continue;
            Pair p;
            p.character = it.key();
            p.group = g.key();
            p.poems = g.value();
            p.uses = uses.value(it.key());
            const QStringList own = book.groupsOf(tones.readings(p.character), true);
            const auto neighbour = std::find_if(own.cbegin(), own.cend(), [&](const QString &o) {
                return book.neighbours(o, p.group);
            });
            // The first reason that applies is the one given, so the order of these tests matters.
            if (own.isEmpty())
                p.reason = QStringLiteral("no level reading: a matter of the readings, not of the "
                                          "rhyme book");
            else if (neighbour != own.cend())
                p.reason = QStringLiteral("邻韵: its own %1 neighbours %2, and so real 出韵 would "
                                          "pass")
                               .arg(*neighbour, p.group);
            else if (p.poems < minPoems)
                p.reason = QStringLiteral("%1 poems, fewer than %2").arg(p.poems).arg(minPoems);
            else if (10 * p.poems < p.uses)
                p.reason = QStringLiteral("%1 of its %2 rhyming uses, less than a tenth")
                               .arg(p.poems)
                               .arg(p.uses);
            // Integers keep the tenth exact: 20 poems of 200 uses pass, 20 of 201 do not.
            found << p;
        }
    // Hash order is not fixed; equal counts go by code point.
    std::sort(found.begin(), found.end(), [](const Pair &a, const Pair &b) {
        return a.poems != b.poems ? a.poems > b.poems : a.character < b.character;
    });
    return found;
}
