#pragma once

#include <QList>

// A clause (句): a run of a line between two punctuation marks, bracketed notes taken out.
// Only its Han characters count: `characters` holds them in order, `offsets` where each
// stands in the poem's text (in UTF-16 units), so that a page can put a mark under it.
struct Clause
{
    int line = 0; // the line (行) it belongs to, from 0
    QList<char32_t> characters;
    QList<int> offsets;

    int size() const { return int(characters.size()); }
};
