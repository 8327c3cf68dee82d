#pragma once

#include "import/Anthology.h"
#include "import/Collection.h"

class ChineseConverter;

// Finds each anthology poem in its corpora, by author and first line, else by author and
// title, each as written and converted to traditional script (the Tang and Song corpora
// are traditional, some anthologies simplified). A poem found by its title alone must also
// share a clause with the anthology's text. The poem found gets the anthology's tag, and
// the anthology's own text when that differs from its own; a poem found nowhere is one of
// its own (Anthology::Loose), under the dynasty the anthology names or holds, and a later
// anthology's copy of it is matched to it as to a corpus poem.
class AnthologyMatcher
{
public:
    static QList<Anthology::Loose> apply(QList<Anthology> &anthologies,
                                         QList<Collection> &collections,
                                         const ChineseConverter &converter);
    // Letters and digits only: punctuation and spacing differ between editions.
    static QString normalized(const QString &text);
    // Whether two texts are one: the same words after t2s and NFKC (SearchText::unfolded),
    // whatever separates them. A variant character makes them two: the anthology's text
    // is kept, shown with its differences, and is the evidence the variant table is made of.
    static bool sameText(const QString &a, const QString &b);
    // Whether two texts have a clause in common, compared as sameText() compares.
    static bool shareClause(const QString &a, const QString &b);
};
