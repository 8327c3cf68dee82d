#pragma once

#include "db/PoemKey.h"

#include <QString>

// Fixed facts of the collection that the importer writes and the reader relies on.
class CollectionFacts
{
public:
    // The first poem of all, shown while the reading history is empty: 诗经·关雎.
    static PoemKey firstPoem();

    // The biography of every poet who has none is one template row, stored under a
    // dynasty code that sorts after every real one.
    static QString templateDynastyNo();
    static QString templatePoetNo();
    // Its text, with the placeholder name 某某 where the poet's name goes.
    static QString templateText();
    // The template with the poet's name in place of the placeholder.
    static QString biographyFrom(const QString &templateText, const QString &poetName);

    // Where the placeholder stands in the template.
    static constexpr int namePosition = 11;
    static constexpr int nameLength = 2;
};
