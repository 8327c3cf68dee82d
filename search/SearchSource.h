#pragma once

#include "search/PoemSearch.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An ordered list of poems that a session (search/SearchSession) pages and steps through:
// a search's hits in its own order (search/SearchOrder), or any other list of running
// numbers. The source gives each entry a cursor, its place in the order; the session
// only compares cursors, so that one poem listed twice is still two places.
class SearchSource
{
public:
    // One poem of the order, with what its row shows, as stored.
    struct Entry
    {
        int id = 0;
        // The source's own mark of the entry's place: unique within one order.
        QByteArray cursor;
        QString title;
        QString poet;
        QString dynasty;
        // The line the row shows, and the anthology it comes from when the words are in
        // that anthology's text alone.
        QString line;
        QString source;
        // The anthologies that hold the poem, by name.
        QStringList anthologies;
        // How many poems carry its text under another title or poet (重出).
        int repeats = 0;
        // Found in the reader's own note on the poem, which the line is from.
        bool inNote = false;
    };

    virtual ~SearchSource() = default;

    // Goes to the start of the order; false when it cannot be gone through (error()).
    virtual bool start() = 0;
    // The entries after those given so far, at most `count`; fewer only at the end, or,
    // when `quick`, where the next ones would cost another round of statements.
    virtual QList<Entry> next(int count, bool quick) = 0;
    virtual bool atEnd() const = 0;
    // Counts a step further; true once count() is known.
    virtual bool countStep() = 0;
    virtual std::optional<int> count() const = 0;

    // The words the rows mark; none for a plain list.
    virtual QStringList words() const { return {}; }
    // The poets listed before the poems (a query that is a poet's name); none for a list.
    virtual QList<PoemSearch::Poet> poets() const { return {}; }
    // The stamp of what the running numbers were read from; empty when they cannot age.
    virtual QString version() const { return {}; }
    // Whether the running numbers may name other poems now (a re-import since).
    virtual bool isStale() const { return false; }

    // Why the last step failed; empty while all is well.
    virtual QString error() const = 0;
    // Whether that failure is the list's own (a table that cannot be read), not a server
    // away or busy for a moment.
    virtual bool indexUnusable() const { return false; }
    // Whether the server gave no answer at all.
    virtual bool serverAway() const { return false; }
};
