#pragma once

#include "db/PoemKey.h"

#include <QDateTime>

#include <optional>

// The SQL of the reading history (table "history").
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

    // The entry with the latest time stamp.
    static std::optional<Entry> newest();
    // Inserts one entry; its id, or -1 when the insert failed.
    static int add(const PoemKey &key, const QDateTime &time);
    static std::optional<Bounds> bounds();
    // Whether the entry is still there (an entry's id, or in literal mode its time stamp).
    static bool contains(int id, const QDateTime &time);
    static std::optional<Entry> before(int id);
    static std::optional<Entry> after(int id);
    // Whether the entries were deleted.
    static bool clear();
};
