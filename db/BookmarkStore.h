#pragma once

#include "db/Reply.h"
#include "poem/PoemKey.h"

#include <QHash>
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

    // A row as stored, to be put back as it was after clear().
    struct Kept
    {
        int id = -1;
        PoemKey key;
    };
    // Every row in id order, whether its poem is in the catalogue or not.
    Reply<QList<Kept>> kept() const;
    // The start of the text (openingLength characters) of each bookmarked poem whose title
    // stands more than once in its poet's list, by PoemKey::values() joined with U+001F.
    Reply<QHash<QString, QString>> repeatedOpenings(int openingLength) const;
    static QString keyText(const PoemKey &key);

    // Puts the rows back with their ids; a poem bookmarked again meanwhile keeps its new row.
    bool restore(const QList<Kept> &rows) const;

    // A row from the three codes at column `key` and the three names at column `names`.
    static Row row(const QSqlQuery &q, int key, int names);

private:
    const StoreQueries &queries;
};
