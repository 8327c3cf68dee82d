#pragma once

#include "db/Reply.h"
#include "poem/PoemKey.h"

#include <QDateTime>

class QSqlQuery;
class StoreQueries;

// The SQL of the reading history (the view "history": the reader's own entries).
class HistoryStore
{
public:
    struct Entry
    {
        int id = -1;
        PoemKey key;
        QDateTime time;
    };

    struct Bounds
    {
        int minId = 0;
        int maxId = 0;
    };

    explicit HistoryStore(const StoreQueries &queries);
    HistoryStore();

    // The entry with the latest time stamp.
    Reply<Entry> newest() const;
    // Inserts one entry at the server's time, so that readers with other clocks keep one
    // order; the entry with its id and that time, or an id of -1 when the insert failed.
    Entry add(const PoemKey &key) const;
    // The smallest and largest ids; 0 and 0 for an empty history.
    Reply<Bounds> bounds() const;
    // Whether the entry is still there.
    Reply<bool> contains(int id, const QDateTime &time) const;
    Reply<Entry> before(int id) const;
    Reply<Entry> after(int id) const;
    // Whether the entries were deleted.
    bool clear() const;
    Reply<Entry> at(int id) const;

    // Every entry in id order, to be put back as it was after clear().
    Reply<QList<Entry>> all() const;
    // Puts the entries back with their ids and times.
    bool restore(const QList<Entry> &entries) const;

    // An entry with the title and the poet of its poem, as the catalogue names them (empty
    // for a poem that has left it).
    struct Listed
    {
        Entry entry;
        QString caption;
        QString poet;
    };
    // The whole history, newest first.
    Reply<QList<Listed>> listed() const;

    // An entry from columns id, the three codes and the time stamp.
    static Entry entry(const QSqlQuery &row);

private:
    const StoreQueries &queries;
};
