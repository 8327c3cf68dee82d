#pragma once

#include "import/ImportData.h"

#include <QList>
#include <QString>

#include <vector>

// 重出: the poems that the collection carries more than once, the same normalized text
// (text/SearchText) under another title or poet. Texts are compared by their Han
// characters alone, and only texts of `minimum` of them or more: a line of seven (张先's
// 云破月来花弄影) is a quotation more often than a poem carried twice. The search index
// normalizes every text on its way in; the import keeps a key of each (keyOf()) and
// compares only the texts whose keys meet again.
class RepeatFinder
{
public:
    static constexpr int minimum = 10;

    // What a normalized text is grouped by: a hash of its Han characters
    // (PoemText::hanOf); 0 for a text of
    // fewer than `minimum`.
    static quint64 keyOf(const QString &normalized);

    // The groups of `poems`, one key each (keyOf() of its normalized text, by index):
    // the texts of a key met more than once compared whole, normalized again; the poems of
    // one poet (its codes) and one title (as stored) are one entry of a group, and a group
    // of one entry is none. In poem order; a group is numbered by its first poem's id.
    static QList<ImportData::Repeat> find(const QList<ImportData::Poem> &poems,
                                          const std::vector<quint64> &keys);
};
