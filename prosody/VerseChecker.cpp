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
    const Tone t = Tones::opposite(core.at(1));
    return ToneRow{t, t} + core;
}

struct Attempt
{
    QList<ToneRow> wanted;
    QList<ToneRow> cores;
    bool firstRhymes = false;
    QList<Departure> departures;
    QList<Allowance> allowances;
    QString group;
};

// The pattern that opens with the couplet 仄仄平平仄 / 平平仄仄平 (or the other one), the
// couplets alternating so that each adheres to the one before.
Attempt patternOf(bool openingA, bool firstRhymes, int clauses, int size)
{
    Attempt a;
    a.firstRhymes = firstRhymes;
    for (int i = 0; i < clauses; ++i) {
        const bool couplet = ((i / 2) % 2 == 0) == openingA;
        ToneRow core = couplet ? (i % 2 ? coreB : coreA) : (i % 2 ? coreD : coreC);
        if (i == 0 && firstRhymes)
            core = couplet ? coreD : coreB;
        a.cores << core;
        a.wanted << widened(core, size);
    }
    return a;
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
    return position % 2 == 0 && position != size - 1;
}

// 平平仄平仄 for 平平平仄仄: the 3rd and 4th characters of the five change places (the
// 1st stays free).
bool isSwapped(const ToneRow &core, const ToneRow &actual)
{
    return core == coreC && Tones::fits(actual.at(1), L) && Tones::fits(actual.at(2), O)
        && actual.at(3) == L && Tones::fits(actual.at(4), O);
}

// 孤平: a clause of 平平仄仄平 with no level character but one besides the rhyme, such as
// 仄平仄仄平; 仄平平仄平 makes up for the first and is none. Only certain tones count.
bool isLonelyLevel(const ToneRow &core, const ToneRow &actual)
{
    return core == coreB && std::count(actual.cbegin(), actual.cend() - 1, O) >= 3;
}

Departure departure(Departure::Kind kind, int clause, int position)
{
    Departure d;
    d.kind = kind;
    d.clause = clause + 1;
    d.position = position + 1;
    return d;
}

} // namespace

VerseChecker::VerseChecker(const ToneTable &toneTable, const RhymeBook &rhymeBook,
                           ToneTable::Script toneScript)
    : tones(toneTable), book(rhymeBook), script(toneScript)
{
}

bool VerseChecker::isRegulated(const QList<int> &sizes)
{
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
    const int offset = size - 5; // where the five-character core starts
    QList<ToneRow> actual;
    QList<QStringList> endGroups;
    for (const QList<CharMark> &c : clauses) {
        actual << tonesOf(c);
        endGroups << book.groupsOf(tones.readings(c.last().character, script), true);
    }

    // The group most of the even clauses rhyme in; the first in order on a tie.
    QString group;
    int most = 0;
    for (int i = 1; i < count; i += 2)
        for (const QString &g : endGroups.at(i)) {
            int n = 0;
            for (int k = 1; k < count; k += 2)
                n += endGroups.at(k).contains(g);
            if (n > most) {
                most = n;
                group = g;
            }
        }

    QList<Attempt> attempts;
    for (const bool openingA : {true, false})
        for (const bool firstRhymes : {false, true})
            attempts << patternOf(openingA, firstRhymes, count, size);
    for (Attempt &a : attempts) {
        for (int i = 0; i < count; ++i) {
            const ToneRow core = actual.at(i).mid(offset);
            bool swapped = false;
            for (int j = 0; j < size; ++j) {
                const Tone wanted = a.wanted.at(i).at(j);
                if (isFree(j, size) || Tones::fits(actual.at(i).at(j), wanted))
                    continue;
                if (j == offset + 3 && isSwapped(a.cores.at(i), core)) {
                    swapped = true;
                    continue;
                }
                Departure d = departure(Departure::WrongTone, i, j);
                d.wanted = wanted;
                a.departures << d;
            }
            if (swapped)
                a.allowances << Allowance{Allowance::SwappedClause, i + 1, {}};
            if (isLonelyLevel(a.cores.at(i), core))
                a.departures << departure(Departure::LonelyLevel, i, offset);
        }
        a.group = group;
        for (int i = 1; i < count; i += 2)
            if (!endGroups.at(i).isEmpty() && !endGroups.at(i).contains(a.group)) {
                Departure d = departure(Departure::OutOfGroup, i, size - 1);
                d.group = a.group;
                a.departures << d;
            }
        if (a.firstRhymes && !endGroups.first().isEmpty() && !endGroups.first().contains(a.group)) {
            const QStringList &first = endGroups.first();
            const auto neighbour =
                std::find_if(first.cbegin(), first.cend(),
                             [&](const QString &g) { return book.neighbours(g, a.group); });
            if (neighbour != first.cend()) {
                a.allowances.prepend(Allowance{Allowance::NeighbourRhyme, 1, *neighbour});
            } else {
                Departure d = departure(Departure::OutOfGroup, 0, size - 1);
                d.group = a.group;
                a.departures << d;
            }
        }
    }
    // On a tie, a first clause that ends level, or that may and shares the rhyme, rhymes.
    const Tone firstEnd = actual.first().last();
    const auto rhymesFirst = [&](const Attempt &a) {
        if (firstEnd == L)
            return true;
        if (firstEnd != Tone::Both)
            return false;
        const QStringList &first = endGroups.first();
        return std::any_of(first.cbegin(), first.cend(), [&](const QString &g) {
            return g == a.group || book.neighbours(g, a.group);
        });
    };
    const auto cost = [&](const Attempt &a) {
        return 2 * int(a.departures.size()) + (a.firstRhymes != rhymesFirst(a));
    };
    const Attempt best =
        *std::min_element(attempts.cbegin(), attempts.cend(),
                          [&](const Attempt &x, const Attempt &y) { return cost(x) < cost(y); });
    QList<int> swapped;
    for (const Allowance &a : best.allowances)
        if (a.kind == Allowance::SwappedClause)
            swapped << a.clause - 1;

    QList<Departure> departures = best.departures;
    for (int i = 0; i < count; ++i) {
        const ToneRow &t = actual.at(i);
        if (t.at(size - 1) == L && t.at(size - 2) == L && t.at(size - 3) == L)
            departures << departure(Departure::ThreeLevelEnd, i, size - 3);
        if (i % 2) {
            for (int j = 1; j < size; j += 2)
                // After 平平仄平仄 the 4th of the five is level in both clauses.
                if (Tones::certain(t.at(j)) && t.at(j) == actual.at(i - 1).at(j)
                    && !(j == offset + 3 && swapped.contains(i - 1)))
                    departures << departure(Departure::Opposition, i, j);
        } else if (i > 0 && Tones::certain(t.at(1)) && Tones::certain(actual.at(i - 1).at(1))
                   && t.at(1) != actual.at(i - 1).at(1)) {
            departures << departure(Departure::Adhesion, i, 1);
        }
    }
    std::stable_sort(
        departures.begin(), departures.end(), [](const Departure &x, const Departure &y) {
            return x.clause != y.clause ? x.clause < y.clause : x.position < y.position;
        });

    result.applies = true;
    result.form = (size == 5 ? FormCheck::tr("五言") : FormCheck::tr("七言"))
        + (count == 4 ? FormCheck::tr("绝句") : FormCheck::tr("律诗"));
    result.pattern =
        (best.wanted.first().at(1) == L ? FormCheck::tr("平起") : FormCheck::tr("仄起"))
        + (best.firstRhymes ? FormCheck::tr("首句入韵") : FormCheck::tr("首句不入韵"));
    result.group = best.group;
    result.departures = departures;
    result.allowances = best.allowances;

    for (int i = 0; i < count; ++i)
        if (i % 2 || (i == 0 && best.firstRhymes)) {
            CharMark &m = clauses[i].last();
            m.rhyme = true;
            m.groups = endGroups.at(i);
        }
    for (const Departure &d : departures)
        clauses[d.clause - 1][d.position - 1].departure = true;
    return result;
}
