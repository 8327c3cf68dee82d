#pragma once

#include "db/Reply.h"
#include "poem/PoemKey.h"

#include <QList>
#include <QString>

class QSqlQuery;
class StoreQueries;

// The SQL of the bookmarks (the view "bookmark": the reader's own).
class BookmarkStore
{
public:
    struct Row
    {
        PoemKey key;
        QString dynasty;
        QString poet;
        QString caption;
    };

    explicit BookmarkStore(const StoreQueries &queries);
    BookmarkStore();

    // The bookmarks in id order, with their catalogue names; a bookmark whose poem has
    // left the catalogue is not returned (its row stays).
    Reply<QList<Row>> list() const;
    bool contains(const PoemKey &key) const;
    // Adds the poem unless it has a bookmark already, in one statement, so two sessions of
    // one reader adding it at once make one row.
    enum class Added { NewRow, Already, Failed };
    Added add(const PoemKey &key) const;
    // Each says whether its statement was carried out.
    bool remove(const PoemKey &key) const;
    bool clear() const;

    // A row from the three codes at column `key` and the three names at column `names`.
    static Row row(const QSqlQuery &q, int key, int names);

private:
    const StoreQueries &queries;
};
