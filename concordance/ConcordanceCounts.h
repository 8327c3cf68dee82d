#pragma once

#include "concordance/PoetRanges.h"

#include <QList>
#include <QString>

#include <optional>

// The counts of a concordance: every dynasty, then the poets with the most occurrences
// (topPoets of them; on a tie more poems first, then in code order), then the rest of the
// poets summed. Poems and occurrences for each, and the occurrences per 10,000 Han
// characters of the texts it counts, so that a large dynasty's size does not decide.
class ConcordanceCounts
{
public:
    static constexpr int topPoets = 30;

    struct Row
    {
        enum Kind { Dynasty, Poet, Rest };
        Kind kind = Dynasty;
        QString name; // as stored; for the rest, empty
        QString dynasty; // a poet's dynasty, as stored
        int poems = 0;
        int occurrences = 0;
        // The poets it counts, as indexes into PoetRanges::poets().
        QList<int> poets;
        // For the rest: how many poets it sums.
        int poetCount = 0;
        // The Han characters of the texts of the poets it counts (PoetRanges::Poet::han).
        qint64 han = 0;
        // Occurrences per 10,000 of those characters; none while they are not known.
        std::optional<double> perTenThousand() const;
    };

    // poems and occurrences per poet, indexed as ranges.poets().
    static QList<Row> of(const PoetRanges &ranges, const QList<int> &poems,
                         const QList<int> &occurrences);
};
