/*
 * Builds the table of counts from figures per poet, which are indexed as the catalogue's poets.
 * Dynasty rows come first, then the leading poets, then one row that sums the others. A poem can
 * count both under its dynasty and under its poet, so adding up the whole table would count it
 * twice.
 */
#include "concordance/ConcordanceCounts.h"

#include <algorithm>
#include <numeric>

std::optional<double> ConcordanceCounts::Row::perTenThousand() const
{
    // No rate without a known size, which also keeps the division from zero.
    if (han <= 0)
        return std::nullopt;
    // 30 occurrences in 60,000 characters give 5.0.
    return occurrences * 10000.0 / double(han);
}

QList<ConcordanceCounts::Row> ConcordanceCounts::of(const PoetRanges &ranges,
                                                    const QList<int> &poems,
                                                    const QList<int> &occurrences)
{
    QList<Row> rows;
    // A dynasty without hits still gets its row, with zeros.
    for (const PoetRanges::Dynasty &d : ranges.dynasties()) {
        Row row;
        row.kind = Row::Dynasty;
        row.name = d.name;
        for (int p : d.poets) {
            row.poems += poems.value(p);
            row.occurrences += occurrences.value(p);
            row.han += ranges.poets().at(p).han;
            row.poets << p;
        }
        rows << row;
    }
    QList<int> found;
    for (int p = 0; p < ranges.poets().size(); ++p)
        if (poems.value(p) > 0)
            found << p;
    // The stable sort leaves full ties in index order.
    std::stable_sort(found.begin(), found.end(), [&](int a, int b) {
        if (occurrences.value(a) != occurrences.value(b))
            return occurrences.value(a) > occurrences.value(b);
        return poems.value(a) > poems.value(b);
    });
    for (qsizetype i = 0; i < found.size() && i < topPoets; ++i) {
        const int p = found.at(i);
        const PoetRanges::Poet &poet = ranges.poets().at(p);
        Row row;
        row.kind = Row::Poet;
        row.name = poet.poet;
        row.dynasty = ranges.dynasties().at(poet.dynasty).name;
        row.poems = poems.value(p);
        row.occurrences = occurrences.value(p);
        row.han = poet.han;
        row.poets = {p};
        rows << row;
    }
    // With 34 poets found, 30 have rows of their own and this one sums 4; with exactly 30 it is
    // left out.
    if (found.size() > topPoets) {
        Row rest;
        rest.kind = Row::Rest;
        for (qsizetype i = topPoets; i < found.size(); ++i) {
            const int p = found.at(i);
            rest.poems += poems.value(p);
            rest.occurrences += occurrences.value(p);
            rest.han += ranges.poets().at(p).han;
            rest.poets << p;
        }
        rest.poetCount = int(rest.poets.size());
        rows << rest;
    }
    return rows;
}
