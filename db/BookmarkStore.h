#pragma once

#include "db/PoemKey.h"

#include <QByteArray>
#include <QList>

// The SQL of the bookmarks (table "bookmark").
class BookmarkStore
{
public:
    struct Row
    {
        PoemKey key;
        QByteArray dynasty;
        QByteArray poet;
        QByteArray caption;
    };

    // The bookmarks in id order, with their catalogue names; a bookmark whose poem has
    // left the catalogue is not returned (its row stays).
    static QList<Row> list();
    static bool contains(const PoemKey &key);
    // Adds the poem unless it has a bookmark already, in one statement, so two readers
    // adding it at once make one row.
    enum class Added { NewRow, Already, Failed };
    static Added add(const PoemKey &key);
    // Each says whether its statement was carried out.
    static bool remove(const PoemKey &key);
    static bool clear();
};
