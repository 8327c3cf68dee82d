#pragma once

#include "db/StoreQueries.h"

// The benchmark's baseline: the statements that the reader would send without its
// index-friendly forms and summaries. Aggregates over "id - X", which no index serves; a
// catalogue look-up per bookmark; the history found by time stamp alone; the lists and
// counts from the catalogue itself. Each answers exactly as the reader's own form.
class BaselineQueries : public StoreQueries
{
public:
    bool summaries() const override;
    Reply<Catalogue::Target> before(int id) const override;
    Reply<Catalogue::Target> after(int id) const override;
    Reply<QList<BookmarkStore::Row>> bookmarks() const override;
    Reply<HistoryStore::Entry> newestHistory() const override;
    Reply<bool> historyContains(int id, const QDateTime &time) const override;
};
