#pragma once

#include "concordance/ClausePosition.h"

#include <QList>
#include <QString>

// Where a word occurs in a (normalized) text: every place it starts, overlapping ones
// included (人人 twice in 人人人), in order; or only those at a place in the clause.
class Occurrences
{
public:
    static QList<int> starts(const QString &text, const QString &word);
    static int count(const QString &text, const QString &word);
    // The starts at a position, and the rank of each among all starts (what a row keeps).
    struct Found
    {
        int start = 0;
        int ordinal = 0;
    };
    static QList<Found> at(const QString &text, const QString &word, const ClausePosition &where);
};
