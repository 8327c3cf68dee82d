#include "prosody/VerseChecker.h"

#include "prosody/RhymeBook.h"

#include <algorithm>

namespace {

using ToneRow = QList<Tone>;
constexpr Tone L = Tone::Level;
constexpr Tone O = Tone::Oblique;

// The four clauses of five characters that every pattern is made of.
const ToneRow coreA{O, O, L, L, O}; // 仄仄平平仄
const ToneRow coreB{L, L, O, O, L}; // 平平仄仄平
const ToneRow coreC{L, L, L, O, O}; // 平平平仄仄
const ToneRow coreD{O, O, O, L, L}; // 仄仄仄平平

// A 七言 clause opens with two characters opposite to the 五言 clause's second.
ToneRow widened(const ToneRow &core, int size)
{
    if (size == 5)
        return core;
    // For 平平仄仄平 the second is level, so 仄仄 goes before it: 仄仄平平仄仄平.
    const Tone t = Tones::opposite(core.at(1));
    return ToneRow{t, t} + core;
}

// The cores of one of the eight patterns. The level-rhymed ones open with the couplet
// 仄仄平平仄 / 平平仄仄平 (or the other one), the couplets alternating so that each adheres
// to the one before; a rhyming first clause takes the other level ending. The oblique-rhymed
// ones exchange the two clauses of every couplet, and a rhyming first clause takes the other
// oblique ending.
QList<ToneRow> coresOf(bool openingA, bool firstRhymes, bool oblique, int clauses)
{
    QList<ToneRow> cores;
    for (int i = 0; i < clauses; ++i) {
        const bool ab = ((i / 2) % 2 == 0) == openingA;
        const bool second = i % 2 != oblique;
        ToneRow core = ab ? (second ? coreB : coreA) : (second ? coreD : coreC);
        if (i == 0 && firstRhymes)
            core = oblique ? (ab ? coreC : coreA) : (ab ? coreD : coreB);
        cores << core;
    }
    return cores;
}

// The couplets a pattern may hold, first clause rhyming or not.
QList<QPair<ToneRow, ToneRow>> coupletsOf(bool oblique, bool first)
{
    QList<QPair<ToneRow, ToneRow>> c;
    if (oblique) {
        c << qMakePair(coreB, coreA) << qMakePair(coreD, coreC);
        if (first)
            c << qMakePair(coreC, coreA) << qMakePair(coreA, coreC);
    } else {
        c << qMakePair(coreA, coreB) << qMakePair(coreC, coreD);
        if (first)
            c << qMakePair(coreD, coreB) << qMakePair(coreB, coreD);
    }
    return c;
}

ToneRow tonesOf(const QList<CharMark> &clause)
{
    ToneRow t;
    for (const CharMark &m : clause)
        t << m.tone;
    return t;
}

bool isFree(int position, int size)
{
    // Positions count from 0: 0 and 2 are free in five characters, 0, 2 and 4 in seven. The last
    // is even too, so it is ruled out by name.
    return position % 2 == 0 && position != size - 1;
}

// 平平仄平仄 for 平平平仄仄: the 3rd and 4th characters of the five change places; the 1st
// must be level, as 王力's 诗词格律 has it (仄平仄平仄 is no licence).
bool isSwapped(const ToneRow &core, const ToneRow &five)
{
    return core == coreC && Tones::fits(five.at(0), L) && Tones::fits(five.at(1), L)
        && Tones::fits(five.at(2), O) && five.at(3) == L && Tones::fits(five.at(4), O);
}

// 孤平: a clause of 平平仄仄平 with no level character but one besides the rhyme, such as
// 仄平仄仄平; 仄平平仄平 makes up for the first and is none. Only certain tones count.
bool isLonelyLevel(const ToneRow &core, const ToneRow &five)
{
    return core == coreB && std::count(five.cbegin(), five.cend() - 1, O) >= 3;
}

// Takes places counted from 0 and stores them from 1.
Departure departure(Departure::Kind kind, int clause, int position)
{
    Departure d;
    d.kind = kind;
    d.clause = clause + 1;
    d.position = position + 1;
    return d;
}

// How one couplet keeps a pair of clause patterns: the departures of tone (失对 apart), the
// 失对 not cleared by a licence, the licences, and the tone each slot asks for once the
// licences are taken.
struct Fit
{
    QList<Departure> departures;
    QList<Departure> oppositions;
    QList<Allowance> allowances;
    QList<ToneRow> wanted;
    int cost() const { return int(departures.size() + oppositions.size()); }
};

// Clauses `i` and `i + 1` against the cores `x` and `y`.
Fit fitCouplet(const QList<ToneRow> &actual, int i, const ToneRow &x, const ToneRow &y, int size)
{
    Fit fit;
    const int offset = size - 5;
    const ToneRow first = actual.at(i).mid(offset);
    const ToneRow second = actual.at(i + 1).mid(offset);
    const int fourth = offset + 3;
    // 对句相救: the 4th of 仄仄平平仄 oblique (the 3rd free), a level 3rd in 平平仄仄平.
    const bool remedied =
        x == coreA && y == coreB && !Tones::fits(first.at(3), L) && Tones::fits(second.at(2), L);
    // 八月湖水平: a rhyming first clause 仄仄平仄平 for 仄仄仄平平.
    const bool selfRemedied = i == 0 && x == coreD && y == coreB && !Tones::fits(first.at(3), L)
        && Tones::fits(first.at(2), L);
    bool swapped = false;
    for (int c = i; c <= i + 1; ++c) {
        const ToneRow &core = c == i ? x : y;
        const ToneRow five = c == i ? first : second;
        ToneRow wanted = widened(core, size);
        const bool swap = isSwapped(core, five);
        if (swap) {
            wanted[offset + 2] = O;
            wanted[fourth] = L;
            swapped = true;
            fit.allowances << Allowance{Allowance::SwappedClause, c + 1, {}, 0};
        }
        if (c == i && remedied) {
            wanted[fourth] = O;
            fit.allowances << Allowance{Allowance::Remedied, c + 1, {}, c + 2};
        }
        // A two-reading 4th with the remedy at hand is right in either tone.
        if (c == i && x == coreA && y == coreB && five.at(3) == Tone::Both
            && Tones::fits(second.at(2), L))
            wanted[fourth] = Tone::Both;
        if (c == i && selfRemedied) {
            wanted[offset + 2] = L;
            wanted[fourth] = O;
            fit.allowances << Allowance{Allowance::FirstClauseRemedied, c + 1, {}, 0};
        }
        if (core == coreA && five.at(2) == O && (five.at(3) == L || five.at(3) == Tone::Both)) {
            const bool next = c == i && y == coreB && Tones::fits(second.at(2), L);
            fit.allowances << Allowance{Allowance::HalfOblique, c + 1, {}, next ? c + 2 : 0};
        }
        for (int j = 0; j < size; ++j)
            if (!isFree(j, size) && !Tones::fits(actual.at(c).at(j), wanted.at(j))) {
                Departure d = departure(Departure::WrongTone, c, j);
                d.wanted = wanted.at(j);
                fit.departures << d;
            }
        if (isLonelyLevel(core, five))
            fit.departures << departure(Departure::LonelyLevel, c, offset);
        else if (core == coreB && five.at(0) == O && five.at(2) == L)
            fit.allowances << Allowance{Allowance::LonelyLevelRemedied, c + 1, {}, 0};
        fit.wanted << wanted;
    }
    // The licences that level the 4th of the five in both clauses, or make it oblique in
    // both, clear the 失对 there.
    const bool cleared = swapped || remedied || selfRemedied;
    for (int j = 1; j < size; j += 2) {
        const Tone a = actual.at(i).at(j);
        const Tone b = actual.at(i + 1).at(j);
        if (Tones::certain(a) && a == b && !(j == fourth && cleared))
            fit.oppositions << departure(Departure::Opposition, i + 1, j);
    }
    return fit;
}

struct Attempt
{
    QList<ToneRow> wanted;
    bool firstRhymes = false;
    QList<Departure> departures;
    QList<Departure> oppositions;
    QList<Allowance> allowances;
};

Attempt attemptOf(const QList<ToneRow> &actual, const QList<ToneRow> &cores, bool firstRhymes,
                  int size)
{
    Attempt a;
    a.firstRhymes = firstRhymes;
    for (int i = 0; i + 1 < actual.size(); i += 2) {
        const Fit f = fitCouplet(actual, i, cores.at(i), cores.at(i + 1), size);
        a.wanted += f.wanted;
        a.departures += f.departures;
        a.oppositions += f.oppositions;
        a.allowances += f.allowances;
    }
    return a;
}

// 失粘 and 三平尾, which the tones alone show.
QList<Departure> adhesionAndEnds(const QList<ToneRow> &actual, int size)
{
    QList<Departure> found;
    for (int i = 0; i < actual.size(); ++i) {
        const ToneRow &t = actual.at(i);
        if (t.at(size - 1) == L && t.at(size - 2) == L && t.at(size - 3) == L)
            found << departure(Departure::ThreeLevelEnd, i, size - 3);
        if (i > 0 && i % 2 == 0 && Tones::certain(t.at(1)) && Tones::certain(actual.at(i - 1).at(1))
            && t.at(1) != actual.at(i - 1).at(1))
            found << departure(Departure::Adhesion, i, 1);
    }
    return found;
}

// A 失对 or 失粘 goes with the wrong tone that causes it, in either clause.
void merge(QList<Departure> &departures, const Departure &rule)
{
    // 失对 stands on a couplet's second clause, 失粘 on the first clause of the next couplet.
    const int partner = rule.clause - 1;
    for (const int clause : {rule.clause, partner})
        for (Departure &d : departures)
            if (d.kind == Departure::WrongTone && d.clause == clause
                && d.position == rule.position) {
                d.also << rule.kind;
                return;
            }
    departures << rule;
}

int rulesBroken(const QList<Departure> &departures)
{
    int n = 0;
    for (const Departure &d : departures)
        n += d.kind == Departure::OutOfGroup ? 0 : d.rules();
    return n;
}

} // namespace

VerseChecker::VerseChecker(const ToneTable &toneTable, const RhymeBook &rhymeBook,
                           ToneTable::Script toneScript)
    : tones(toneTable), book(rhymeBook), script(toneScript)
{
}

bool VerseChecker::isRegulated(const QList<int> &sizes)
{
    // This also turns away an empty list before first() is called.
    if (sizes.size() != 4 && sizes.size() != 8)
        return false;
    const int size = sizes.first();
    return (size == 5 || size == 7)
        && std::all_of(sizes.cbegin(), sizes.cend(), [size](int s) { return s == size; });
}

FormCheck VerseChecker::check(QList<QList<CharMark>> &clauses) const
{
    FormCheck result;
    QList<int> sizes;
    for (const QList<CharMark> &c : clauses)
        sizes << int(c.size());
    if (!isRegulated(sizes))
        return result;
    const int count = int(clauses.size());
    const int size = sizes.first();
    QList<ToneRow> actual;
    for (const QList<CharMark> &c : clauses)
        actual << tonesOf(c);

    // The rhymes are oblique when more of the even clauses end oblique than level; of one
    // tone unless the other holds as many, or a 绝句's two differ.
    int level = 0;
    int oblique = 0;
    for (int i = 1; i < count; i += 2) {
        level += actual.at(i).last() == L;
        oblique += actual.at(i).last() == O;
    }
    const bool rhymesOblique = oblique > level;
    const bool mixedTones =
        level > 0 && oblique > 0 && 2 * std::min(level, oblique) >= level + oblique;

    QList<QStringList> endGroups;
    for (const QList<CharMark> &c : clauses) {
        const QList<Reading> readings = tones.readings(c.last().character, script);
        endGroups << (rhymesOblique ? book.obliqueGroupsOf(readings)
                                    : book.levelGroupsOf(c.last().character, readings));
    }
    const auto inGroup = [&](const QStringList &groups, const QString &g) {
        return std::any_of(groups.cbegin(), groups.cend(),
                           [&](const QString &h) { return book.sameRhyme(h, g); });
    };
    // The group most of the even clauses rhyme in; the first in order on a tie, and of an
    // oblique poem the one most of them share exactly.
    QString group;
    int most = 0;
    for (int i = 1; i < count; i += 2)
        for (const QString &g : endGroups.at(i)) {
            int n = 0;
            for (int k = 1; k < count; k += 2)
                n += 2 * (rhymesOblique ? inGroup(endGroups.at(k), g) : endGroups.at(k).contains(g))
                    + endGroups.at(k).contains(g);
            if (n > most) {
                most = n;
                group = g;
            }
        }
    int outside = 0;
    for (int i = 1; i < count; i += 2)
        outside += !endGroups.at(i).isEmpty() && !inGroup(endGroups.at(i), group);

    QList<Attempt> attempts;
    for (const bool openingA : {true, false})
        for (const bool firstRhymes : {false, true}) {
            Attempt a = attemptOf(actual, coresOf(openingA, firstRhymes, rhymesOblique, count),
                                  firstRhymes, size);
            for (int i = 1; i < count; i += 2)
                if (!endGroups.at(i).isEmpty() && !inGroup(endGroups.at(i), group)) {
                    Departure d = departure(Departure::OutOfGroup, i, size - 1);
                    d.group = group;
                    a.departures << d;
                }
            const QStringList &first = endGroups.first();
            if (firstRhymes && !first.isEmpty() && !inGroup(first, group)) {
                const auto neighbour =
                    std::find_if(first.cbegin(), first.cend(),
                                 [&](const QString &g) { return book.neighbours(g, group); });
                if (neighbour != first.cend() && !rhymesOblique) {
                    a.allowances.prepend(Allowance{Allowance::NeighbourRhyme, 1, *neighbour, 0});
                } else {
                    Departure d = departure(Departure::OutOfGroup, 0, size - 1);
                    d.group = group;
                    a.departures << d;
                }
            }
            attempts << a;
        }
    // On a tie, a first clause that ends level in a level-rhymed poem rhymes, and one that
    // may and shares the rhyme; an oblique one that ends oblique rhymes only if it shares
    // it, since many end oblique and do not rhyme (獨坐幽篁裏).
    const Tone firstEnd = actual.first().last();
    const auto rhymesFirst = [&] {
        if (firstEnd == L && !rhymesOblique)
            return true;
        if (firstEnd != Tone::Both && firstEnd != (rhymesOblique ? O : L))
            return false;
        const QStringList &first = endGroups.first();
        return std::any_of(first.cbegin(), first.cend(), [&](const QString &g) {
            return book.sameRhyme(g, group) || (!rhymesOblique && book.neighbours(g, group));
        });
    }();
    const auto cost = [&](const Attempt &a) {
        return 2 * int(a.departures.size()) + (a.firstRhymes != rhymesFirst);
    };
    const Attempt best =
        *std::min_element(attempts.cbegin(), attempts.cend(),
                          [&](const Attempt &x, const Attempt &y) { return cost(x) < cost(y); });

    QList<Departure> departures = best.departures;
    const QList<Departure> pairRules = best.oppositions + adhesionAndEnds(actual, size);
    for (const Departure &d : pairRules) {
        if (d.kind == Departure::ThreeLevelEnd)
            departures << d;
        else
            merge(departures, d);
    }
    std::stable_sort(
        departures.begin(), departures.end(), [](const Departure &x, const Departure &y) {
            return x.clause != y.clause ? x.clause < y.clause : x.position < y.position;
        });

    // How far the poem is from any pattern, couplet by couplet (so that one 失粘 counts
    // once): more than a quarter of its fixed positions, and it is no regulated verse.
    int far = rulesBroken(adhesionAndEnds(actual, size));
    for (int i = 0; i < count; i += 2) {
        int least = -1;
        for (const auto &pair : coupletsOf(rhymesOblique, i == 0)) {
            const int n = fitCouplet(actual, i, pair.first, pair.second, size).cost();
            least = least < 0 ? n : std::min(least, n);
        }
        far += least;
    }
    const int fixed = count * (size == 5 ? 3 : 4);
    const bool ancient = mixedTones || (rhymesOblique && (outside > 0 || !departures.isEmpty()))
        || outside > 1 || 4 * far > fixed;

    result.applies = true;
    result.form = (size == 5 ? FormCheck::tr("五言") : FormCheck::tr("七言"))
        + (count == 4 ? FormCheck::tr("绝句") : FormCheck::tr("律诗"));
    result.pattern =
        (best.wanted.first().at(1) == L ? FormCheck::tr("平起") : FormCheck::tr("仄起"))
        + (best.firstRhymes ? FormCheck::tr("首句入韵") : FormCheck::tr("首句不入韵"));
    result.group = group;
    result.departures = departures;
    result.allowances = best.allowances;
    if (ancient)
        result.verdict = FormCheck::Verdict::Ancient;
    else if (!departures.isEmpty())
        result.verdict = FormCheck::Verdict::Irregular;
    else if (rhymesOblique)
        result.verdict = FormCheck::Verdict::ObliqueRhymed;
    else
        result.verdict =
            best.allowances.isEmpty() ? FormCheck::Verdict::Regular : FormCheck::Verdict::Licensed;

    for (int i = 0; i < count; ++i)
        if (i % 2 || (i == 0 && best.firstRhymes)) {
            CharMark &m = clauses[i].last();
            m.rhyme = true;
            m.groups = endGroups.at(i);
        }
    if (ancient)
        return result;
    for (const Departure &d : departures)
        clauses[d.clause - 1][d.position - 1].departure = true;
    for (int i = 0; i < count; ++i) {
        QList<Tone> row;
        for (int j = 0; j < size; ++j)
            row << (isFree(j, size) ? Tone::Both : best.wanted.at(i).at(j));
        result.wanted << row;
    }
    // The pattern chosen, a two-reading character in a fixed slot takes the slot's tone.
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < size; ++j) {
            CharMark &m = clauses[i][j];
            if (m.tone == Tone::Both && !isFree(j, size)
                && Tones::certain(best.wanted.at(i).at(j))) {
                m.tone = best.wanted.at(i).at(j);
                m.source = CharMark::Source::Slot;
            }
        }
    return result;
}
