#pragma once

#include "db/BookmarkStore.h"
#include "db/Catalogue.h"
#include "db/HistoryStore.h"

#include <QDateTime>
#include <QList>

#include <optional>

// The benchmark's baseline (QueryMode::literal): the statements that the reader would send
// without its index-friendly forms and summaries. Aggregates over "id - X", which no index
// serves; a catalogue look-up per bookmark; the history found by time stamp alone.
// Each answers exactly as the store function it stands in for.
class BaselineQueries
{
public:
    static std::optional<Catalogue::Target> before(int id);
    static std::optional<Catalogue::Target> after(int id);
    static QList<BookmarkStore::Row> bookmarks();
    static std::optional<HistoryStore::Entry> newestHistory();
    static bool historyContains(const QDateTime &time);
};
