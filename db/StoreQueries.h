#pragma once

#include "db/BookmarkStore.h"
#include "db/Catalogue.h"
#include "db/HistoryStore.h"
#include "db/Reply.h"
#include "db/Sql.h"

#include <QDateTime>
#include <QList>

// The few reads of the stores that can be put in another form: the nearest running
// numbers, the bookmarks with their names, the newest history entry and whether an entry
// is still there, and whether the import's summaries serve the lists and counts. The
// stores send them through an object of this class; the reader's own forms are these,
// made to be served by the indexes. A benchmark puts a plainer set in their place.
class StoreQueries
{
public:
    virtual ~StoreQueries();

    // The reader's own forms.
    static const StoreQueries &indexed();

    virtual bool summaries() const;
    virtual Reply<Catalogue::Target> before(int id) const;
    virtual Reply<Catalogue::Target> after(int id) const;
    virtual Reply<QList<BookmarkStore::Row>> bookmarks() const;
    virtual Reply<HistoryStore::Entry> newestHistory() const;
    // An entry known by its id and time stamp.
    virtual Reply<bool> historyContains(int id, const QDateTime &time) const;

    // The answer of a statement, or none; read turns its first row into the value.
    template<typename T, typename Read>
    static Reply<T> first(QSqlQuery query, Read read)
    {
        if (!Sql::answered(query))
            return Reply<T>();
        return query.next() ? Reply<T>(read(query)) : Reply<T>::none();
    }
};
