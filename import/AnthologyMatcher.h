#pragma once

#include "import/Anthology.h"
#include "import/Collection.h"

class ChineseConverter;

// Finds each anthology poem in its corpora, by author and first line, else by author
// and title, each as written and converted to traditional script (the Tang and Song
// corpora are traditional, some anthologies simplified), and tags the corpus poem.
class AnthologyMatcher
{
public:
    static void apply(QList<Anthology> &anthologies, QList<Collection> &collections,
                      const ChineseConverter &converter);
    // Letters and digits only: punctuation and spacing differ between editions.
    static QString normalized(const QString &text);
};
