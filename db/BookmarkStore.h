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
    static void add(const PoemKey &key);
    static void remove(const PoemKey &key);
    static void clear();
};
